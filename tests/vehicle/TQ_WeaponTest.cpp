/*
 * Drives one mounted weapon through its two ways of hurting an enemy: repeated trigger touches,
 * held back by a one-second guard, and contacts, which hit at once. MountedWeapon arms a vehicle,
 * sets the speed the weapon reads and feeds touches and bumps straight into the weapon's handlers.
 * A hit shows both as health lost by the enemy and as wear on the record in the vehicle's weapon
 * set, and enough wear hides the weapon.
 */
#include <gtest/gtest.h>

#include "WeaponFixture.h"
#include "platform/engine/Layers.h"
#include "platform/physics/Contact.h"
#include "platform/render/ParticleSystemComponent.h"

namespace rr::test {
namespace {

// One owned copy of the spikes on a truck, shown and past its first frame.
struct MountedWeapon : WeaponScene {
  TQ_Weapons* set = nullptr;
  TQ_Weapon* weapon = nullptr;
  TQ_PlayerManager* truck = nullptr;

  void Arm(bool damageOnMove = true) {
    // Ownership is stored before the vehicle exists, so that the set's first frame finds the
    // weapon owned and shows it.
    Prefs::SetInt("Truck_Spikes", 1);
    TQ_WeaponData r = Record("Spikes", 1);
    r.damageOnMove = damageOnMove;
    set = &Vehicle("Truck", {r});
    Frames(1);  // the set shows the copy
    weapon = set->weapons[0].spawnedWeapons[0].Get();
    Frames(1);  // the copy's first frame
    truck = set->GetNode().Get<TQ_PlayerManager>();
  }
  // The vehicle's speed as the weapon reads it (no rigid body refreshes it).
  void Speed(float kmh) { truck->speed = kmh; }
  void Touch(TQ_Enemy& enemy) {
    TriggerContact c;
    c.otherNode = &enemy.GetNode();
    weapon->TriggerStay(c);
  }
  void Bump(Node& other) {
    Contact c;
    c.otherNode = &other;
    weapon->ContactBegin(c);
  }
};

TEST_F(MountedWeapon, FirstFrameFindsItsVehicleAndPutsItselfAndItsChildrenOnTheWeaponLayer) {
  Arm();
  EXPECT_EQ(weapon->player.Get(), truck);
  EXPECT_EQ(weapon->weapons.Get(), set);
  const int layer = Layers::NameToLayer("Weapon");
  Node& node = weapon->GetNode();
  EXPECT_EQ(node.Layer(), layer);
  EXPECT_EQ(node.Find("Blade")->Layer(), layer);
  EXPECT_EQ(node.Find("Blade/Tip")->Layer(), 0);  // deeper descendants keep theirs
}

TEST_F(MountedWeapon, HurtsFromTenKilometresPerHourUnlessTheRecordSaysAlways) {
  struct Case {
    const char* what;
    bool onMove;
    float speed;
    bool hurts;
  };
  const Case cases[] = {
      {"exactly 10 km/h", true, 10.0f, true},
      {"9.9 km/h", true, 9.9f, false},
      {"standing, record hurts always", false, 0.0f, true},
      {"fast", true, 80.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Arm(c.onMove);
    Speed(c.speed);
    TQ_Enemy& zombie = Enemy();
    Touch(zombie);
    EXPECT_EQ(zombie.hp, c.hurts ? 90.0f : 100.0f);
    // The bump lands straight after the touch, so the guard does not hold back contacts. Each hit
    // takes 10 health and adds 1 wear: 100, 90, 80 and a wear of 2.
    Bump(zombie.GetNode());
    EXPECT_EQ(zombie.hp, c.hurts ? 80.0f : 100.0f);
    EXPECT_EQ(set->weapons[0].weaponDamaged, c.hurts ? 2.0f : 0.0f);
    Seconds(1.5f);
  }
}

TEST_F(MountedWeapon, TimedHitsComeAtMostOncePerSecondWhicheverEnemyTouches) {
  Arm();
  Speed(30.0f);
  TQ_Enemy& a = Enemy();
  TQ_Enemy& b = Enemy({3, 0, 0});
  Touch(a);
  EXPECT_TRUE(weapon->damaging);
  for (int i = 0; i < 45; ++i) {  // 0.9 s of staying inside
    Touch(a);
    // b stays unhurt although it was not hit before: the guard belongs to the weapon, not to the
    // enemy.
    Touch(b);
    Frames(1);
  }
  EXPECT_EQ(a.hp, 90.0f);
  EXPECT_EQ(b.hp, 100.0f);
  // 0.9 s plus 0.12 s passes the one-second mark, so the guard is released and b can be hit.
  Seconds(0.12f);
  EXPECT_FALSE(weapon->damaging);
  Touch(b);
  EXPECT_EQ(b.hp, 90.0f);
  EXPECT_EQ(set->weapons[0].weaponDamaged, 2.0f);
}

TEST_F(MountedWeapon, PauseHoldsTheTimedHit) {
  Arm();
  Speed(30.0f);
  TQ_Enemy& a = Enemy();
  Touch(a);
  Time::SetScale(0.0f);
  // Three seconds at scale 0 do not advance the guard, so it runs on scaled time.
  Seconds(3.0f);
  EXPECT_TRUE(weapon->damaging);
  Time::SetScale(1.0f);
  Seconds(1.1f);
  EXPECT_FALSE(weapon->damaging);
}

TEST_F(MountedWeapon, AnInstantHitClearsTheGuardSoTheNextTouchHitsAtOnce) {
  Arm();
  Speed(30.0f);
  TQ_Enemy& a = Enemy();
  Touch(a);
  // Five frames are far too short for the guard to run out by itself, so the bump must be what
  // clears it. Health goes 100, 90, 80, 70.
  Frames(5);
  Bump(a.GetNode());
  EXPECT_FALSE(weapon->damaging);
  Touch(a);
  EXPECT_EQ(a.hp, 70.0f);
}

TEST_F(MountedWeapon, IgnoresWhatIsNotAnEnemy) {
  Arm();
  Speed(50.0f);
  Node& wall = engine.CreateNode("Wall");
  TriggerContact c;
  c.otherNode = &wall;
  weapon->TriggerStay(c);
  Bump(wall);
  // The carrying vehicle is no enemy either, so touching it causes no wear.
  Bump(set->GetNode());
  EXPECT_FALSE(weapon->damaging);
  EXPECT_EQ(set->weapons[0].weaponDamaged, 0.0f);
}

TEST_F(MountedWeapon, VanishesAfterItsHundredthHitWithTheRecordDefaults) {
  Arm();
  Speed(50.0f);
  Node& zombieNode = Enemy().GetNode();
  // A hundred hits of 10 take 1000 health, more than the usual 100 would last.
  zombieNode.Get<TQ_Enemy>()->hp = 1e6f;
  for (int i = 0; i < 99; ++i) Bump(zombieNode);
  EXPECT_TRUE(weapon->GetNode().ActiveSelf());
  Bump(zombieNode);
  EXPECT_FALSE(weapon->GetNode().ActiveSelf());
}

TEST_F(MountedWeapon, TheEffectEmitsOnlyAboveTwentyKilometresPerHour) {
  Arm();
  Node& sparks = engine.CreateNode("Sparks", &weapon->GetNode());
  auto& effect = sparks.Add<ParticleSystemComponent>();
  weapon->particles = &effect;
  // 20.0 itself is off. The speeds alternate, so emission has to be switched both ways and not
  // just once.
  for (auto [speed, on] : {std::pair{20.1f, true}, {20.0f, false}, {35.0f, true}, {3.0f, false}}) {
    SCOPED_TRACE(speed);
    Speed(speed);
    Frames(1);
    EXPECT_EQ(effect.emission, on);
  }
}

}  // namespace
}  // namespace rr::test
