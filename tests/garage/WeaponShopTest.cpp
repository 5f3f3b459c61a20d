// The garage's weapon shop: rows bound to the shown vehicle's weapons, buying, repairing and
// detaching, and how wear shows on a row.
#include "GarageFixture.h"

#include "core/TQ_API.h"
#include "platform/prefs/Prefs.h"

namespace rr::test {
namespace {

// Each test starts with the garage loaded, the van shown and no coins beyond what the test itself
// adds.
struct WeaponShop : GarageFixture {
  void SetUp() override {
    GarageFixture::SetUp();
    // Ownership goes into the prefs before Load, so the garage comes up with the van already
    // bought and its weapon rows usable.
    Prefs::SetInt("VanOwned", 1);
    Load();
    garage->SelectNext();  // the van: Spikes (1000) and Saw (500)
  }
  TQ_WeaponData& Spikes() { return ShownWeapons().weapons[0]; }
  // Counts only the listeners registered at run time, by taking the authored ones off the total. A
  // rebind that failed to drop its earlier listener would give 2 here, and one press would then
  // act twice.
  int AddedListeners(const std::string& path) {
    const auto& e = B(path).onClick;
    return e.ListenerCount() - e.AuthoredListenerCount();
  }
};

TEST_F(WeaponShop, RowsFollowTheShownVehiclesWeapons) {
  EXPECT_TRUE(Shown("Ui/Row0"));
  EXPECT_TRUE(Shown("Ui/Row1"));
  EXPECT_FALSE(Shown("Ui/Row2")) << "a row beyond the set stays hidden";
  EXPECT_EQ(Text("Ui/Row0/Name"), "Spikes");
  EXPECT_EQ(Text("Ui/Row0/Buy/Price"), "Buy Spikes For $1000");
  EXPECT_EQ(Text("Ui/Row1/Buy/Price"), "Buy Saw For $500");
  EXPECT_EQ(Text("Ui/Row0/Repair/Price"), "Repair Spikes For $0");
  EXPECT_TRUE(Shown("Ui/Row0/Buy"));
  EXPECT_FALSE(Shown("Ui/Row0/Detach"));
  EXPECT_FALSE(Shown("Ui/Row0/Repair"));
  EXPECT_EQ(S("Ui/Row0/Hp").Value(), 100.0f);
  // The colour is compared by its distance from the expected one, so float rounding in the blend
  // cannot fail the test.
  EXPECT_LT(glm::length(S("Ui/Row0/Hp").targetColor - glm::vec4(0.2f, 0.6f, 0.4f, 1)), 1e-5f)
      << "full condition: the captured colour";
  // Browsing back and forth leaves one added listener per button; the authored one stays.
  garage->SelectPrevious();
  EXPECT_FALSE(Shown("Ui/Row0")) << "the car has no weapon set";
  garage->SelectNext();
  garage->SpawnPlayer();
  EXPECT_EQ(AddedListeners("Ui/Row0/Buy"), 1);
  EXPECT_EQ(B("Ui/Row0/Buy").onClick.AuthoredListenerCount(), 1);
  EXPECT_EQ(AddedListeners("Ui/Row0/Repair"), 1);
  EXPECT_EQ(AddedListeners("Ui/Row0/Detach"), 1);
}

TEST_F(WeaponShop, BuyingWithTheExactPriceAndOneShort) {
  // Spikes cost 1000, so 999 is the highest balance that must still be refused. The refusal leaves
  // both the coins and the ownership key untouched.
  TQ_API::AddCurrency(999);
  B("Ui/Row0/Buy").Press();
  EXPECT_EQ(PopupTitle(), "Purchase Failed");
  EXPECT_EQ(PopupText(), "You have to earn 1 more coins to buy this weapon!");
  EXPECT_EQ(TQ_API::GetCurrency(), 999);
  EXPECT_FALSE(Prefs::HasKey("Van_Spikes"));

  // 999 + 1 meets the price exactly, which is enough, and the purchase leaves 0.
  TQ_API::AddCurrency(1);
  B("Ui/Row0/Buy").Press();
  EXPECT_EQ(TQ_API::GetCurrency(), 0);
  EXPECT_EQ(Prefs::GetInt("Van_Spikes", 0), 1);
  EXPECT_FALSE(Shown("Ui/Row0/Buy"));
  EXPECT_TRUE(Shown("Ui/Row0/Detach"));
  EXPECT_TRUE(Spikes().weaponEnabled) << "the weapon set re-applied ownership";

  // Buying what is owned changes nothing.
  TQ_API::AddCurrency(5000);
  // Called on the garage directly, because the row's Buy button is hidden once the weapon is
  // owned.
  garage->BuyWeapon("Spikes");
  EXPECT_EQ(TQ_API::GetCurrency(), 5000);
}

// The bar shows 100 minus the wear and stops at 0. The repair price is the same share of the
// weapon's price: wear 70 of 1000 gives 700, and wear 150 is charged as 100, so never above 1000.
// The Repair button is there at value 30 and absent at 34.
TEST_F(WeaponShop, WearShowsOnTheRowAndSetsTheRepairPrice) {
  struct Case {
    float wear;
    float value;
    bool repairShown;
    const char* caption;
  } cases[] = {{70, 30, true, "Repair Spikes For $700"},
               {66, 34, false, "Repair Spikes For $660"},
               {0, 100, false, "Repair Spikes For $0"},
               {150, 0, true, "Repair Spikes For $1000"}};
  const glm::vec4 captured(0.2f, 0.6f, 0.4f, 1);
  const glm::vec4 red(1, 0, 0, 1);
  for (const Case& c : cases) {
    Spikes().weaponDamaged = c.wear;
    // Wear is written straight into the weapon, so the row has to be refreshed by hand before it
    // is read.
    garage->CheckButtons();
    EXPECT_FLOAT_EQ(S("Ui/Row0/Hp").Value(), c.value) << c.wear;
    EXPECT_EQ(Shown("Ui/Row0/Repair"), c.repairShown) << c.wear;
    EXPECT_EQ(Text("Ui/Row0/Repair/Price"), c.caption);
    // The bar blends from red at 0 to the captured colour at 100. At value 30 the green channel is
    // 0.6 * 0.3 = 0.18 and the red one is 1 - 0.8 * 0.3 = 0.76.
    const glm::vec4 expected = red + (captured - red) * (c.value / 100.0f);
    const glm::vec4 colour = S("Ui/Row0/Hp").targetColor;
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(colour[k], expected[k], 1e-5f) << c.wear << " channel " << k;
  }
  // The colour was captured once: a red bar is not taken for the row's own colour.
  EXPECT_EQ(garage->weaponButtons[0].orgColor, captured);
}

TEST_F(WeaponShop, RepairCostsTheWornShareAndNeedsNoOwnership) {
  TQ_API::AddCurrency(1000);
  garage->BuyWeapon("Spikes");
  // The wear is set before the detach, whose refresh then brings up the Repair button. Wear 80 of
  // a 1000 coin weapon makes the repair cost 800.
  Spikes().weaponDamaged = 80;
  garage->DetachWeapon("Spikes");
  EXPECT_FALSE(Prefs::HasKey("Van_Spikes"));
  EXPECT_TRUE(Shown("Ui/Row0/Repair")) << "a worn weapon that was detached can still be repaired";
  EXPECT_TRUE(Shown("Ui/Row0/Buy"));
  TQ_API::AddCurrency(799);
  B("Ui/Row0/Repair").Press();
  EXPECT_EQ(Spikes().weaponDamaged, 80.0f) << "one coin short: nothing happens";
  EXPECT_EQ(TQ_API::GetCurrency(), 799);
  TQ_API::AddCurrency(1);
  B("Ui/Row0/Repair").Press();
  EXPECT_EQ(Spikes().weaponDamaged, 0.0f);
  EXPECT_EQ(TQ_API::GetCurrency(), 0);
  EXPECT_FALSE(Shown("Ui/Row0/Repair"));
  EXPECT_FALSE(PopupShown()) << "repairs say nothing";
}

TEST_F(WeaponShop, DetachKeepsTheWearAndBuyingAgainCostsTheFullPrice) {
  TQ_API::AddCurrency(2000);
  garage->BuyWeapon("Saw");
  ShownWeapons().weapons[1].weaponDamaged = 20;
  B("Ui/Row1/Detach").Press();
  EXPECT_FALSE(Prefs::HasKey("Van_Saw"));
  EXPECT_TRUE(Shown("Ui/Row1/Buy"));
  // 2000 - 500 leaves 1500, and the second purchase below takes the full 500 again.
  EXPECT_EQ(TQ_API::GetCurrency(), 1500) << "no coins come back";
  B("Ui/Row1/Buy").Press();
  EXPECT_EQ(TQ_API::GetCurrency(), 1000);
  EXPECT_EQ(ShownWeapons().weapons[1].weaponDamaged, 20.0f) << "the old wear comes back with it";
  // Switching vehicles stores the wear; showing the van again reads it back.
  garage->SelectPrevious();
  // The default of -1 tells a missing key from a stored wear of 0.
  EXPECT_FLOAT_EQ(Prefs::GetFloat("Van_Saw_Damage", -1), 20.0f);
  garage->SelectNext();
  EXPECT_FLOAT_EQ(S("Ui/Row1/Hp").Value(), 80.0f);
}

}  // namespace
}  // namespace rr::test
