// The garage showroom: ownership on first show, vehicle purchase, browsing, the stat sliders, the
// menus, the coin label, wave loading and the maintenance actions.
#include "GarageFixture.h"

#include "core/TQ_API.h"
#include "platform/engine/Time.h"
#include "platform/prefs/Prefs.h"
#include "platform/vehicles/VehicleController.h"
#include "platform/vehicles/VehicleManager.h"

namespace rr::test {
namespace {

using Showroom = GarageFixture;

// Showing a vehicle is what stores its ownership: a price of 0 or an unlocked record writes the
// owned key without a purchase.
TEST_F(Showroom, FreeVehicleIsOwnedWhenFirstShown) {
  Load();
  EXPECT_EQ(Prefs::GetInt("CarOwned", 0), 1);
  EXPECT_EQ(TQ_API::GetCurrency(), 0) << "a free vehicle costs nothing";
  EXPECT_FALSE(Shown("Ui/Buy"));
  EXPECT_TRUE(B("Ui/SelectWave").interactable);
  EXPECT_TRUE(Shown("Ui/Next"));
  EXPECT_EQ(Text("Ui/Next/Caption"), "Play\nWave 1");
  EXPECT_EQ(Text("Ui/Name"), "CAR");
  // An unlocked record is owned too, whatever its price.
  WriteVehicles(R"({"vehicle":"template:Car","price":0},{"vehicle":"template:Van","price":750,"unlocked":true})");
  // The balance is still 0 here, so the van's owned key can only come from the unlocked flag and
  // not from its 750 price.
  Load();
  garage->SelectNext();
  EXPECT_EQ(Prefs::GetInt("VanOwned", 0), 1);
  EXPECT_FALSE(Shown("Ui/Buy"));
}

// Every vehicle is instantiated at load and browsing only switches which copy is active. The
// vehicle manager's active vehicle and PlayerVehicle() must follow that switch.
TEST_F(Showroom, CopiesStandParkedOnTheSpawnPointOneShownAtATime) {
  Load();
  ASSERT_EQ(garage->instantiatedPlayerVehicles.size(), 2u);
  Node& car = *garage->instantiatedPlayerVehicles[0].Get();
  Node& van = *garage->instantiatedPlayerVehicles[1].Get();
  EXPECT_EQ(car.Name(), "Car");
  EXPECT_TRUE(car.ActiveSelf());
  EXPECT_FALSE(van.ActiveSelf());
  for (Node* copy : {&car, &van}) {
    auto* controller = copy->Get<VehicleController>();
    EXPECT_FALSE(controller->Controllable());
    EXPECT_FALSE(controller->EngineRunning());
    EXPECT_TRUE(controller->LowBeam());
    // The lamp is authored inactive, so finding it active shows that the low beam really switched
    // it on. The van is exempt because its copy is hidden at this point.
    EXPECT_TRUE(copy->Find("Lamp")->ActiveSelf() || copy == &van);
    // The templates have gravity turned off, so a parked copy stays at the spawn height of 0.5
    // without any ground under it.
    EXPECT_NEAR(glm::length(copy->Position() - glm::vec3(0, 0.5f, 0)), 0.0f, 1e-3f);
  }
  EXPECT_EQ(VehicleManager::Instance().ActivePlayerVehicle(), car.Get<VehicleController>());
  EXPECT_EQ(garage->PlayerVehicle(), car.Get<TQ_PlayerManager>());
  garage->SelectNext();
  EXPECT_FALSE(car.ActiveSelf());
  EXPECT_TRUE(van.ActiveSelf());
  EXPECT_EQ(VehicleManager::Instance().ActivePlayerVehicle(), van.Get<VehicleController>());
  // Driving input reaches no copy: they are not controllable.
  Frame(30);
  EXPECT_NEAR(glm::length(van.Position() - glm::vec3(0, 0.5f, 0)), 0.0f, 1e-2f);
}

// Covers both sides of the price. A refused purchase must change neither the balance nor the owned
// key, and an accepted one must also swap the buy button for the next-wave button.
TEST_F(Showroom, BuyingTakesExactlyThePriceAndOneShortSaysSo) {
  Load();
  garage->SelectNext();
  EXPECT_EQ(Text("Ui/Buy/Caption"), "BUY FOR\n750");
  EXPECT_TRUE(Shown("Ui/Buy"));
  EXPECT_FALSE(Shown("Ui/Next"));
  EXPECT_FALSE(B("Ui/SelectWave").interactable);

  // One coin short of 750, so the message has to name 750 - 749 = 1.
  TQ_API::AddCurrency(749);
  garage->BuyVehicle();
  EXPECT_TRUE(PopupShown());
  EXPECT_EQ(PopupTitle(), "Not Enough Coins");
  EXPECT_EQ(PopupText(), "You have to earn 1 more coins to buy this vehicle!");
  EXPECT_EQ(TQ_API::GetCurrency(), 749);
  EXPECT_FALSE(Prefs::HasKey("VanOwned"));
  EXPECT_TRUE(Shown("Ui/Buy"));

  // Brings the balance to exactly 750: the purchase must go through on equality and leave 0.
  garage->AddCoins(1);
  garage->BuyVehicle();
  EXPECT_EQ(TQ_API::GetCurrency(), 0);
  EXPECT_EQ(Prefs::GetInt("VanOwned", 0), 1);
  EXPECT_EQ(PopupTitle(), "New Vehicle Purchased");
  EXPECT_EQ(PopupText(), "You have purchased this vehicle!");
  EXPECT_FALSE(Shown("Ui/Buy"));
  EXPECT_TRUE(Shown("Ui/Next"));
  EXPECT_TRUE(B("Ui/SelectWave").interactable);
  EXPECT_EQ(Text("Ui/Next/Caption"), "Play\nWave 1");
}

// SelectNext and SelectPrevious move only the index in memory. SelectVehicle is what writes it to
// Prefs, and Load starts from the stored value, or from 0 when there is none.
TEST_F(Showroom, BrowsingWrapsAndStoresNothingUntilSelected) {
  Load();
  garage->SelectPrevious();
  EXPECT_EQ(garage->selectedPlayerVehicleIndex, 1) << "previous of the first is the last";
  garage->SelectNext();
  EXPECT_EQ(garage->selectedPlayerVehicleIndex, 0) << "next of the last is the first";
  // Leaves the van showing with nothing stored, so the reload has something to fall back from.
  garage->SelectNext();
  EXPECT_FALSE(Prefs::HasKey("SelectedPlayerVehicleIndex"));
  Load();
  EXPECT_EQ(garage->selectedPlayerVehicleIndex, 0) << "a reload shows the stored vehicle";
  garage->SelectNext();
  garage->SelectVehicle();
  EXPECT_EQ(Prefs::GetInt("SelectedPlayerVehicleIndex", -1), 1);
  Load();
  EXPECT_EQ(garage->selectedPlayerVehicleIndex, 1);
  EXPECT_TRUE(garage->instantiatedPlayerVehicles[1].Get()->ActiveSelf());

  // The stored index is 1, which would lie outside the one-vehicle list written next, so the store
  // is cleared first.
  Prefs::DeleteAll();
  WriteVehicles(R"({"vehicle":"template:Car","price":0})");
  Load();
  // With a single vehicle both directions wrap round to index 0.
  garage->SelectPrevious();
  EXPECT_EQ(garage->selectedPlayerVehicleIndex, 0);
  garage->SelectNext();
  EXPECT_EQ(garage->selectedPlayerVehicleIndex, 0);
}

TEST_F(Showroom, StatSlidersSettleOnTheShownVehicleWithinFiveSeconds) {
  Load();
  garage->SelectNext();  // the van: hp 150, armour -5, damage 40
  // By default a stat of 100 fills a bar: 150 would give 1.5 and is held at 1, -5 is held at 0,
  // and 40 gives 0.4.
  Seconds(5.0f);
  EXPECT_NEAR(S("Ui/Hp").Value(), 1.0f, 1e-4f) << "150 fills the slider";
  EXPECT_NEAR(S("Ui/Armor").Value(), 0.0f, 1e-4f) << "below 0 leaves it empty";
  EXPECT_NEAR(S("Ui/Attack").Value(), 0.4f, 1e-4f);
  // After five seconds the routines are over: a changed stat no longer moves the slider.
  Seconds(0.5f);
  // 5.5 s have passed since the van was shown, so nothing reads the stat any more. If the easing
  // were still running, the bar would head for 0.9.
  garage->PlayerVehicle()->damage = 90.0f;
  Seconds(1.0f);
  EXPECT_NEAR(S("Ui/Attack").Value(), 0.4f, 1e-4f);
  // Halfway through the ease, the slider is on its way.
  garage->SelectPrevious();  // the car: damage 50
  // Six frames are 0.1 s into the move from 0.4 to 0.5. The strict bounds that follow rule out
  // both a bar that jumps to its target and one that has not started.
  Frame(6);
  EXPECT_GT(S("Ui/Attack").Value(), 0.4f);
  EXPECT_LT(S("Ui/Attack").Value(), 0.5f);
}

TEST_F(Showroom, StatScalesLetToughVehiclesShowTheirDifferences) {
  Load();
  // The scales are set before the van is shown, so its bars ease towards the new ratios.
  garage->hpScale = 300.0f;
  garage->armorScale = 0.0f;  // a broken scale leaves the bar empty rather than dividing by zero
  garage->attackScale = 80.0f;
  garage->SelectNext();  // the van: hp 150, armour -5, damage 40
  Seconds(5.0f);
  EXPECT_NEAR(S("Ui/Hp").Value(), 0.5f, 1e-4f) << "150 of 300";
  EXPECT_NEAR(S("Ui/Armor").Value(), 0.0f, 1e-4f);
  EXPECT_NEAR(S("Ui/Attack").Value(), 0.5f, 1e-4f) << "40 of 80";
}

// OpenMenu closes the menu it is given if that one is already open, and otherwise leaves it as the
// only one open. Passing null just closes whatever is showing.
TEST_F(Showroom, OpenMenuTogglesOneOfTheFourMenus) {
  Load();
  Node& waves = N("Ui/WaveMenu");
  Node& options = N("Ui/Options");
  Node& credits = N("Ui/Credits");
  garage->OpenMenu(&waves);
  EXPECT_TRUE(waves.ActiveSelf());
  garage->OpenMenu(&waves);
  EXPECT_FALSE(waves.ActiveSelf()) << "the shown menu closes";
  garage->OpenMenu(&options);
  garage->OpenMenu(&credits);
  EXPECT_FALSE(options.ActiveSelf());
  EXPECT_TRUE(credits.ActiveSelf());
  garage->OpenMenu(nullptr);
  EXPECT_FALSE(credits.ActiveSelf());
  EXPECT_TRUE(Shown("Ui/VehicleMenu")) << "the vehicle menu is never touched";
}

// A purchase message goes when a menu panel opens over the showroom, and its count goes with it:
// the next message stays up its full two seconds.
TEST_F(Showroom, AMenuOpenedOverAPurchaseMessageTakesItDown) {
  Load();
  garage->SelectNext();
  // The balance is 0, so this purchase fails and puts the first message up.
  garage->BuyVehicle();
  ASSERT_TRUE(PopupShown());
  EXPECT_EQ(PopupTitle(), "Not Enough Coins");
  Seconds(0.5f);
  garage->OpenMenu(&N("Ui/WaveMenu"));
  EXPECT_FALSE(PopupShown()) << "the wave list is not covered";
  garage->OpenMenu(&N("Ui/WaveMenu"));
  garage->AddCoins(750);
  garage->BuyVehicle();
  ASSERT_TRUE(PopupShown());
  EXPECT_EQ(PopupTitle(), "New Vehicle Purchased");
  // 2.3 s after the first message but 1.8 s after the second. A count left over from the first
  // would have hidden the box by now, while the second's own count runs out during the 0.4 s that
  // follow.
  Seconds(1.8f);
  EXPECT_TRUE(PopupShown()) << "the first message's count was stopped with it";
  Seconds(0.4f);
  EXPECT_FALSE(PopupShown());
}

TEST_F(Showroom, CoinLabelFollowsTheBalanceWithinAFrame) {
  Load();
  EXPECT_EQ(Text("Ui/Coins"), "0");
  garage->AddCoins(1234);
  // The label is refreshed as frames run, not by AddCoins itself, so a frame has to pass before it
  // is read.
  Frame();
  EXPECT_EQ(Text("Ui/Coins"), "1234");
  garage->SelectNext();
  garage->BuyVehicle();
  Frame();
  // 1234 - 750 = 484.
  EXPECT_EQ(Text("Ui/Coins"), "484");
}

// Coins, an owned van, a stored selection and a cleared wave are all set up first, so that each
// default checked at the end differs from what was there before.
TEST_F(Showroom, DeleteAllReloadsTheGarageFromDefaults) {
  Load();
  garage->AddCoins(2000);
  garage->SelectNext();
  garage->BuyVehicle();
  garage->SelectVehicle();
  TQ_API::ClearedWave(0);
  garage->DeleteAll();
  // The reload takes place while frames run and replaces the manager, which is why the pointer is
  // fetched again.
  Frame(2);
  garage = TQ_MainMenuManager::Instance();
  ASSERT_NE(garage, nullptr);
  EXPECT_EQ(garage->selectedPlayerVehicleIndex, 0);
  EXPECT_EQ(TQ_API::GetCurrency(), 0);
  EXPECT_EQ(TQ_API::GetNextWave(), 0);
  EXPECT_FALSE(Prefs::HasKey("VanOwned"));
  EXPECT_EQ(Prefs::GetInt("CarOwned", 0), 1) << "the free vehicle is owned again";
}

TEST_F(Showroom, UnlockAllOpensEveryWaveAndSelectsTheLast) {
  Load();
  garage->UnlockAllLevels();
  // The content has three waves. The next-wave index goes to 3, one past the last, while the
  // selection stays on the last real index, 2, which the caption shows as "Wave 3".
  EXPECT_EQ(Prefs::GetInt("NextWaveIndex", 0), 3);
  EXPECT_EQ(Prefs::GetInt("SelectedWaveIndex", 0), 2);
  Frame(2);
  garage = TQ_MainMenuManager::Instance();
  ASSERT_NE(garage, nullptr);
  EXPECT_EQ(Text("Ui/Next/Caption"), "Play\nWave 3");
}

TEST_F(Showroom, NextWaveLoadsBehindTheLoadingMenu) {
  Load();
  garage->OpenMenu(&N("Ui/Options"));
  garage->OpenNextWave();
  EXPECT_TRUE(Shown("Ui/Loading"));
  EXPECT_FALSE(Shown("Ui/Options"));
  EXPECT_EQ(Prefs::GetInt("SelectedWaveIndex", -1), 0);
  ASSERT_NE(garage->Loading(), nullptr);
  EXPECT_EQ(garage->Loading()->SceneName(), "Level");
  garage->OpenNextWave();  // a second press while loading starts nothing new
  // The scene loads over several frames. The limit of 600 frames makes a load that never finishes
  // fail the check below instead of hanging the test.
  for (int i = 0; i < 600 && Scenes::ActiveName() != "Level"; ++i) Frame();
  EXPECT_EQ(Scenes::ActiveName(), "Level");
}

}  // namespace
}  // namespace rr::test
