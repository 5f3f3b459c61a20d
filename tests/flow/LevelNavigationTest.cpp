/*
 * Checks the ways between garage, levels and exit: Continue, LoadScene, MainMenu, leaving with a
 * save, and the finish gate. Two values carry the state: the static LoadLevel::levelName for the
 * current run and the stored kLastLevelKey that outlives it. Levels are opened through the loading
 * screen, which works from levelName, while MainMenu and ApplicationExitSave copy a name that is
 * set into the store.
 */
#include <gtest/gtest.h>

#include "flow/ContinueGame.h"
#include "flow/FlowFixture.h"
#include "flow/GameFinish.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Contact.h"
#include "platform/ui/Button.h"

namespace rr::test {
namespace {

// Garage() has to run before the two lookups below it, since they search the active scene for
// nodes that only its scene file has. The reference it returns belongs to that scene and must not
// be used after the next load.
struct LevelNavigation : FlowFixture {
  // A garage with a Continue button; its components' first frames have run.
  ContinueGame& Garage() {
    content.Write("scenes/MainMenu.json", R"({"format":1,"nodes":[{"name":"Menu","components":[
        {"type":"LoadLevel"},{"type":"ContinueGame","startButton":"Menu/Continue"}],
      "children":[{"name":"Continue","components":[{"type":"Button"}]}]}]})");
    EXPECT_TRUE(Scenes::System().LoadNow("MainMenu"));
    Frame();
    return *engine.ActiveScene()->Find("Menu")->Get<ContinueGame>();
  }
  bool ContinueInteractable() { return engine.ActiveScene()->Find("Menu/Continue")->Get<Button>()->interactable; }
  LoadLevel& Navigation() { return *engine.ActiveScene()->Find("Menu")->Get<LoadLevel>(); }
};

TEST_F(LevelNavigation, FirstRunTheContinueButtonIsOffAndContinueHandsOnAnEmptyName) {
  Garage();
  EXPECT_FALSE(ContinueInteractable());
  Navigation().ContinueGame();
  Frame();
  EXPECT_EQ(Scenes::ActiveName(), "Loading");
  // An optional that holds an empty string, which is not the same as one without a value: Continue
  // did set a name.
  EXPECT_EQ(LoadLevel::levelName, std::optional<std::string>(""));
}

TEST_F(LevelNavigation, HiddenButtonEnablesContinueFromTheNextStartOn) {
  ContinueGame& garage = Garage();
  garage.HiddenButton();
  EXPECT_EQ(Prefs::GetInt(ContinueGame::kStartButtonKey, 0), 1);
  Frame();
  EXPECT_FALSE(ContinueInteractable());  // this garage's button stays as it was
  // Loading the garage again creates a new component, and that one reads the stored flag on its
  // start.
  Garage();
  EXPECT_TRUE(ContinueInteractable());
}

TEST_F(LevelNavigation, AnyStoredFlagButZeroCountsAsSet) {
  for (auto [stored, on] : std::vector<std::pair<int, bool>>{{0, false}, {1, true}, {7, true}, {-1, true}}) {
    Prefs::SetInt(ContinueGame::kStartButtonKey, stored);
    Garage();
    EXPECT_EQ(ContinueInteractable(), on) << "stored " << stored;
  }
}

TEST_F(LevelNavigation, ContinueOpensTheStoredLevelThroughTheLoadingScreen) {
  Prefs::SetString(LoadLevel::kLastLevelKey, "Level");
  Garage();
  Navigation().ContinueGame();
  Frame();
  EXPECT_EQ(Scenes::ActiveName(), "Loading");
  // The load needs four steps (30 nodes at 8 a frame), so the level is ready well before the key
  // is tapped.
  Frames(30);
  Tap(KeyCode::Space);
  EXPECT_EQ(Scenes::ActiveName(), "Level");
}

TEST_F(LevelNavigation, LoadSceneFromAPausedLevelKeepsTimeStoppedAndMainMenuRestartsIt) {
  Garage();
  Time::SetScale(0.0f);
  Navigation().LoadScene("Level");
  // The switch happens although the time scale is 0, so opening a level must not wait on scaled
  // time.
  Frame();
  EXPECT_EQ(Scenes::ActiveName(), "Loading");
  EXPECT_FLOAT_EQ(Time::Scale(), 0.0f);
  EXPECT_EQ(Prefs::HasKey(LoadLevel::kLastLevelKey), false);  // LoadScene stores nothing

  Garage();
  Time::SetScale(0.0f);
  Navigation().MainMenu();
  // Checked before the next frame: the call itself restarts time, not the garage's load.
  EXPECT_FLOAT_EQ(Time::Scale(), 1.0f);
  // The name comes from LoadScene further up; loading the garage a second time did not clear it.
  EXPECT_EQ(Prefs::GetString(LoadLevel::kLastLevelKey, "?"), "Level");
  Frame();
  EXPECT_EQ(Scenes::ActiveName(), "MainMenu");
}

TEST_F(LevelNavigation, WithNoLevelNamedTheStoredLastLevelStays) {
  Garage();
  Navigation().MainMenu();
  EXPECT_FALSE(Prefs::HasKey(LoadLevel::kLastLevelKey));  // nothing made up
  Prefs::SetString(LoadLevel::kLastLevelKey, "Other");
  Navigation().ApplicationExitSave();
  EXPECT_EQ(Prefs::GetString(LoadLevel::kLastLevelKey, "?"), "Other");
  EXPECT_TRUE(engine.QuitRequested());
}

TEST_F(LevelNavigation, ExitSaveRemembersTheLevelOfThisRun) {
  Garage();
  LoadLevel::levelName = "Other";
  Navigation().ApplicationExitSave();
  EXPECT_EQ(Prefs::GetString(LoadLevel::kLastLevelKey, "?"), "Other");
  EXPECT_TRUE(engine.QuitRequested());
}

TEST_F(LevelNavigation, TheFinishGateOpensItsLevelOnlyForThePlayer) {
  Garage();
  // The contact is filled in by hand and passed straight to TriggerEnter, so no physics step is
  // involved. The same contact is used twice and only the tag of the car's node differs.
  Node& gate = engine.CreateNode("Gate");
  auto& finish = gate.Add<GameFinish>();
  finish.level = "Other";
  Node& car = engine.CreateNode("Car");
  auto& body = car.Add<BoxCollider>();
  TriggerContact touch;
  touch.otherCollider = &body;
  touch.otherNode = &car;

  car.SetTag("Zombie");
  finish.TriggerEnter(touch);
  Frame();
  EXPECT_EQ(Scenes::ActiveName(), "MainMenu");
  // A refused touch must leave the name alone too, or a later save would store a level the player
  // never reached.
  EXPECT_FALSE(LoadLevel::levelName);

  car.SetTag("Player");
  finish.TriggerEnter(touch);
  Frame();
  EXPECT_EQ(Scenes::ActiveName(), "Loading");
  EXPECT_EQ(LoadLevel::levelName, std::optional<std::string>("Other"));
}

}  // namespace
}  // namespace rr::test
