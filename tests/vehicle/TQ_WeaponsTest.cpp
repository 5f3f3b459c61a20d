/*
 * Tests a vehicle's weapon set: how it places copies of each record's weapon, decides which to
 * show and keeps their wear. Ownership and wear live in Prefs under keys built from the vehicle
 * and weapon names, such as "Truck_Spikes" and "Truck_Spikes_Damage". Enabling the set loads the
 * wear, the first frame or CheckWeapons shows copies that are owned and below capacity, and
 * disabling the set writes the wear back. The last test checks the price of a repair on bare
 * records, without a vehicle.
 */
#include <gtest/gtest.h>

#include "core/TQ_API.h"
#include "WeaponFixture.h"

namespace rr::test {
namespace {

using Flags = std::vector<bool>;

TEST_F(WeaponScene, SpawnMakesHiddenCopiesAtTheMountPointsWithTheRecordsValues) {
  TQ_WeaponData r = Record("Spikes", 2);
  r.durability = 5.0f;
  r.damage = 30.0f;
  r.damageOnMove = false;
  TQ_Weapons& set = Vehicle("Truck", {r});
  // Vehicle takes the records by value, so the spawned copies are found in the set's own record
  // and not in r.
  const TQ_WeaponData& spawned = set.weapons[0];
  ASSERT_EQ(spawned.spawnedWeapons.size(), 2u);
  EXPECT_EQ(Shown(spawned), (Flags{false, false}));
  EXPECT_FALSE(spawned.weaponEnabled);
  for (size_t i = 0; i < 2; ++i) {
    TQ_Weapon& w = *spawned.spawnedWeapons[i].Get();
    SCOPED_TRACE(i);
    // The name joins vehicle and record, the same text as the ownership key.
    EXPECT_EQ(w.weaponName, "Truck_Spikes");
    EXPECT_EQ(w.durability, 5.0f);
    EXPECT_EQ(w.attack, 30.0f);
    EXPECT_FALSE(w.attackOnMove);
    Node& mount = *set.weapons[0].weaponLocation[i].location.Get();
    // The copy is a sibling of the mount point and not its child, so it must take over the mount's
    // position and its scale of 2 for itself.
    EXPECT_EQ(w.GetNode().Parent(), mount.Parent());
    EXPECT_NEAR(glm::distance(w.GetNode().Position(), mount.Position()), 0.0f, 1e-5f);
    EXPECT_EQ(w.GetNode().LocalScale(), glm::vec3(2.0f));
  }
  Frames(1);  // first frame: nothing owned, nothing shown
  EXPECT_EQ(Shown(set.weapons[0]), (Flags{false, false}));
}

TEST_F(WeaponScene, FirstFrameShowsOwnedWeaponsThatAreNotWornOut) {
  // The keys go in before Vehicle is called, because activating the node already loads ownership
  // and wear; the checks right after it run before any frame.
  Prefs::SetInt("Truck_Spikes", 1);
  Prefs::SetInt("Truck_Saws", 1);
  Prefs::SetFloat("Truck_Saws_Damage", 100.0f);  // exactly at capacity: worn out
  Prefs::SetFloat("Truck_Plow_Damage", 20.0f);   // not owned
  TQ_Weapons& set = Vehicle("Truck", {Record("Spikes", 2), Record("Saws", 2), Record("Plow", 1)});
  EXPECT_TRUE(set.weapons[0].weaponEnabled);
  EXPECT_EQ(set.weapons[1].weaponDamaged, 100.0f);  // loaded when enabled
  EXPECT_EQ(set.weapons[2].weaponDamaged, 20.0f);
  Frames(1);
  EXPECT_EQ(Shown(set.weapons[0]), (Flags{true, true}));
  EXPECT_EQ(Shown(set.weapons[1]), (Flags{false, false}));
  EXPECT_EQ(Shown(set.weapons[2]), (Flags{false}));
}

TEST_F(WeaponScene, WearIsSharedByTheCopiesAndHidesThemTogether) {
  Prefs::SetInt("Truck_Spikes", 1);
  TQ_Weapons& set = Vehicle("Truck", {Record("Spikes", 2)});
  Frames(1);
  TQ_Weapon* left = set.weapons[0].spawnedWeapons[0].Get();
  TQ_Weapon* right = set.weapons[0].spawnedWeapons[1].Get();
  // 60 from one copy and 39 from the other add up to 99 on the shared record, one short of
  // capacity, so both stay visible. One more point then hides both, including the copy that did
  // not take it.
  set.Damage(left, 60.0f);
  set.Damage(right, 39.0f);
  EXPECT_EQ(set.weapons[0].weaponDamaged, 99.0f);
  EXPECT_EQ(Shown(set.weapons[0]), (Flags{true, true}));
  set.Damage(right, 1.0f);  // reaches capacity exactly
  EXPECT_EQ(Shown(set.weapons[0]), (Flags{false, false}));
}

TEST_F(WeaponScene, WearIsStoredWhenDisabledAndLoadedWhenEnabled) {
  Prefs::SetInt("Truck_Spikes", 1);
  TQ_Weapons& set = Vehicle("Truck", {Record("Spikes", 1), Record("Saws", 1)});
  Frames(1);
  set.Damage(set.weapons[0].spawnedWeapons[0].Get(), 42.5f);
  set.SetEnabled(false);
  EXPECT_EQ(Prefs::GetFloat("Truck_Spikes_Damage", -1.0f), 42.5f);
  EXPECT_EQ(Prefs::GetFloat("Truck_Saws_Damage", -1.0f), 0.0f);  // every record, owned or not
  Prefs::SetFloat("Truck_Spikes_Damage", 150.0f);
  // Made visible by hand, so that finding it hidden afterwards shows that enabling the set with
  // too much wear hides it.
  set.weapons[0].spawnedWeapons[0].Get()->GetNode().SetActive(true);
  set.SetEnabled(true);
  EXPECT_EQ(set.weapons[0].weaponDamaged, 150.0f);
  EXPECT_EQ(Shown(set.weapons[0]), (Flags{false}));  // above capacity: hidden at load
  Prefs::DeleteKey("Truck_Saws_Damage");
  // A value other than 0 shows that a missing key overwrites the old wear instead of leaving it in
  // place.
  set.weapons[1].weaponDamaged = 7.0f;
  set.LoadStats();
  EXPECT_EQ(set.weapons[1].weaponDamaged, 0.0f);  // a missing key reads as 0
}

TEST_F(WeaponScene, DetachKeepsTheWearSoBuyingAgainRestoresIt) {
  Prefs::SetInt("Truck_Spikes", 1);
  TQ_Weapons& set = Vehicle("Truck", {Record("Spikes", 2)});
  Frames(1);
  set.Damage(set.weapons[0].spawnedWeapons[0].Get(), 30.0f);
  // Detaching removes the ownership key and hides the copies but leaves the wear of 30 in the
  // record, which is why disabling the set can still store it.
  set.DetachWeapon("Spikes");
  EXPECT_FALSE(Prefs::HasKey("Truck_Spikes"));
  EXPECT_FALSE(set.weapons[0].weaponEnabled);
  EXPECT_EQ(Shown(set.weapons[0]), (Flags{false, false}));
  set.SetEnabled(false);  // leaving the garage's vehicle stores the wear
  EXPECT_TRUE(Prefs::HasKey("Truck_Spikes_Damage"));
  Prefs::SetInt("Truck_Spikes", 1);  // bought again
  set.SetEnabled(true);
  // No frame runs here, so CheckWeapons is called directly to bring the copies back into view.
  set.CheckWeapons();
  EXPECT_EQ(set.weapons[0].weaponDamaged, 30.0f);
  EXPECT_EQ(Shown(set.weapons[0]), (Flags{true, true}));
}

TEST_F(WeaponScene, TheSameWeaponOnTwoVehiclesHasItsOwnKeys) {
  Prefs::SetInt("Truck_Spikes", 1);
  TQ_Weapons& truck = Vehicle("Truck", {Record("Spikes", 1)});
  TQ_Weapons& van = Vehicle("Van", {Record("Spikes", 1)});
  Frames(1);
  EXPECT_EQ(Shown(truck.weapons[0]), (Flags{true}));
  EXPECT_EQ(Shown(van.weapons[0]), (Flags{false}));
  truck.Damage(truck.weapons[0].spawnedWeapons[0].Get(), 5.0f);
  van.Damage(truck.weapons[0].spawnedWeapons[0].Get(), 5.0f);  // not one of the van's copies
  truck.SaveStats();
  van.SaveStats();
  EXPECT_EQ(Prefs::GetFloat("Truck_Spikes_Damage"), 5.0f);
  EXPECT_EQ(Prefs::GetFloat("Van_Spikes_Damage"), 0.0f);
}

TEST_F(WeaponScene, ResetMakesOneWeaponLocationsChild) {
  TQ_Weapons& set = Vehicle("Truck", {});
  set.GetNode().SetEulerAngles({0, 90, 0});
  set.Reset();
  set.Reset();
  int found = 0;
  // Each match adds 1, as true converts to 1, so a second Reset that made another child would give
  // 2.
  for (size_t i = 0; i < set.GetNode().ChildCount(); ++i) found += set.GetNode().Child(i).Name() == "Weapon Locations";
  EXPECT_EQ(found, 1);
  Node* locations = set.GetNode().Find("Weapon Locations");
  ASSERT_NE(locations, nullptr);
  EXPECT_EQ(locations->LocalPosition(), glm::vec3(0.0f));
}

TEST_F(WeaponScene, MountPointWithoutLocationSaysWhatToSet) {
  TQ_WeaponData r = Record("Spikes", 1);
  TQ_Weapons& set = Vehicle("Truck", {r});
  // Vehicle fills in every location and spawns at once, so the mount is broken afterwards and
  // Spawn is run by hand. Clearing the first copy makes the empty list below prove that this
  // second run added nothing.
  set.weapons[0].spawnedWeapons.clear();
  set.weapons[0].weaponLocation[0].location.Reset();
  set.Spawn();
  EXPECT_TRUE(set.weapons[0].spawnedWeapons.empty());
  EXPECT_EQ(Log::Count("TQ_Weapons on 'Truck': weapon 'Spikes' mount point 0 has no location: set it to a node of the vehicle."), 1);
}

TEST(WeaponRepair, CostsTheWornShareOfThePriceWhenAffordable) {
  struct Case {
    const char* what;
    float wear, capacity;
    int price, coins;
    int cost;
    bool repaired;
  };
  // The cost is the price times wear over capacity, held to at most the full price and cut to
  // whole coins: 1000 * 33.3 / 100 = 333. With a capacity of 0 there is no ratio to take, and any
  // wear costs the full price.
  const Case cases[] = {
      {"half worn", 50, 100, 1000, 600, 500, true},
      {"above capacity costs at most the price", 150, 100, 1000, 1000, 1000, true},
      {"unworn costs nothing, even with no coins", 0, 100, 1000, 0, 0, true},
      {"rounds down", 33.3f, 100, 1000, 1000, 333, true},
      {"too few coins: nothing changes", 50, 100, 1000, 499, 500, false},
      {"no capacity and worn: the full price", 1, 0, 800, 800, 800, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row opens its own in-memory store, so coins left over from one case cannot pay for the
    // next.
    Prefs::OpenInMemory();
    Prefs::SetInt("Currency", c.coins);
    TQ_WeaponData r;
    r.weaponDamaged = c.wear;
    r.weaponMaxHP = c.capacity;
    r.weaponPrice = c.price;
    // The cost is quoted even when it cannot be paid: 499 coins against a cost of 500 leave the
    // wear at 50 and the coins at 499.
    EXPECT_EQ(r.RepairCost(), c.cost);
    r.Repair();
    EXPECT_EQ(r.weaponDamaged, c.repaired ? 0.0f : c.wear);
    EXPECT_EQ(TQ_API::GetCurrency(), c.repaired ? c.coins - c.cost : c.coins);
    Prefs::Close();
  }
}

}  // namespace
}  // namespace rr::test
