/*
 * Covers two kinds of pause: GamePauseMenu, where Escape only pauses and ResumeGame ends it, and
 * PauseButtonKey, which presses the HUD's own button so that Escape toggles. Both also pause when
 * the window loses focus. Each fixture replaces the Level scene with a small HUD and loads it
 * directly, without the loading screen. The paused flag, the time scale and the cursor are global,
 * so the tests also look at them after a resume or a change of scene.
 */
#include <gtest/gtest.h>

#include "flow/FlowFixture.h"
#include "flow/PauseButtonKey.h"
#include "platform/ui/Button.h"

namespace rr::test {
namespace {

// Menu and MenuShown look up nodes of the Level scene and work only while it is active.
struct PauseMenu : FlowFixture {
  void SetUp() override {
    // Has to come first: it writes its own Level scene, which the file below then replaces.
    FlowFixture::SetUp();
    content.Write("scenes/Level.json", R"({"format":1,"nodes":[{"name":"Hud","components":[
        {"type":"GamePauseMenu","pauseMenuUi":"Hud/Menu"}],"children":[{"name":"Menu","active":false}]}]})");
    ASSERT_TRUE(Scenes::System().LoadNow("Level"));
    Frame();
  }
  GamePauseMenu& Menu() { return *engine.ActiveScene()->Find("Hud")->Get<GamePauseMenu>(); }
  bool MenuShown() { return engine.ActiveScene()->Find("Hud/Menu")->ActiveSelf(); }
};

TEST_F(PauseMenu, EscapePausesAndFurtherEscapesKeepItPausedUntilResume) {
  EXPECT_FALSE(GamePauseMenu::IsPaused);
  // Starts from a locked and hidden cursor, the reverse of what the fixture sets, so that the
  // change made by the pause is visible.
  Input::Main().SetCursorLocked(true);
  Input::Main().SetCursorVisible(false);
  Tap(KeyCode::Escape);
  EXPECT_TRUE(GamePauseMenu::IsPaused);
  EXPECT_FLOAT_EQ(Time::Scale(), 0.0f);
  EXPECT_TRUE(MenuShown());
  EXPECT_FALSE(Input::Main().CursorLocked());
  EXPECT_TRUE(Input::Main().CursorVisible());
  Tap(KeyCode::Escape);
  EXPECT_TRUE(GamePauseMenu::IsPaused);
  EXPECT_FLOAT_EQ(Time::Scale(), 0.0f);
  EXPECT_TRUE(MenuShown());

  Menu().ResumeGame();
  EXPECT_FALSE(GamePauseMenu::IsPaused);
  EXPECT_FLOAT_EQ(Time::Scale(), 1.0f);
  EXPECT_FALSE(MenuShown());
  EXPECT_FALSE(Input::Main().CursorVisible());
  EXPECT_FALSE(Input::Main().CursorLocked());  // the pause freed it; resume leaves the lock alone
  Tap(KeyCode::Escape);
  EXPECT_TRUE(GamePauseMenu::IsPaused);  // and the next Escape pauses again
  Menu().ResumeGame();
  Tap(KeyCode::Escape);
  // ResumeGame is not called before this load, so leaving the level has to clear the flag and show
  // the cursor by itself.
  ASSERT_TRUE(Scenes::System().LoadNow("MainMenu"));  // left while paused (GARAGE)
  EXPECT_FALSE(GamePauseMenu::IsPaused);
  EXPECT_TRUE(Input::Main().CursorVisible());  // the garage has its cursor back
}

TEST_F(PauseMenu, FocusLossPausesAndANewLevelStartsUnpaused) {
  Scenes::System().NotifyFocusLost();
  // No frame runs in between: the pause takes effect within the notification.
  EXPECT_TRUE(GamePauseMenu::IsPaused);
  EXPECT_TRUE(MenuShown());
  ASSERT_TRUE(Scenes::System().LoadNow("Level"));
  // Checked before the new level's first frame, so the flag is already clear when its components
  // start.
  EXPECT_FALSE(GamePauseMenu::IsPaused);
  Frame();
  EXPECT_FALSE(MenuShown());
}

// A wave level's HUD: the pause button toggles its panel, as TQ_UIManager's does.
struct PauseButton : FlowFixture {
  void SetUp() override {
    FlowFixture::SetUp();
    content.Write("scenes/Level.json", R"({"format":1,"nodes":[{"name":"Hud","components":[
        {"type":"PauseButtonKey","button":"Hud/Play/Pause","pausedPanel":"Hud/Options"}],
      "children":[{"name":"Play","children":[{"name":"Pause","components":[{"type":"Button"}]}]},
                  {"name":"Options","active":false}]}]})");
    ASSERT_TRUE(Scenes::System().LoadNow("Level"));
    Node* options = engine.ActiveScene()->Find("Hud/Options");
    // The listener plays the part of the HUD's manager and counts the presses. It keeps a pointer
    // to the panel's node, which is valid only while this Level scene stays loaded.
    engine.ActiveScene()->Find("Hud/Play/Pause")->Get<Button>()->onClick.AddListener([this, options] {
      ++presses;
      options->SetActive(!options->ActiveSelf());
    });
    Frame();
  }
  bool Paused() { return engine.ActiveScene()->Find("Hud/Options")->ActiveSelf(); }
  int presses = 0;
};

TEST_F(PauseButton, EscapePressesTheShownPauseButtonAndAgainResumes) {
  Tap(KeyCode::Escape);
  EXPECT_EQ(presses, 1);
  EXPECT_TRUE(Paused());
  Tap(KeyCode::Escape);
  EXPECT_EQ(presses, 2);
  EXPECT_FALSE(Paused());
  Tap(static_cast<KeyCode>(JoystickButtonCode(0, 6)));  // a controller's Start
  EXPECT_EQ(presses, 3);
}

TEST_F(PauseButton, AHiddenPauseButtonIsNotPressed) {
  // Only the parent is switched off and the button's own flag stays on, so the key has to judge by
  // the whole hierarchy.
  engine.ActiveScene()->Find("Hud/Play")->SetActive(false);  // the entrance or a result panel shows
  Tap(KeyCode::Escape);
  Scenes::System().NotifyFocusLost();
  EXPECT_EQ(presses, 0);
}

TEST_F(PauseButton, FocusLossPausesARunningGameButNeverResumesOne) {
  Scenes::System().NotifyFocusLost();
  EXPECT_TRUE(Paused());
  // The button is a toggle, so a second press would close the panel and resume the game. The count
  // of one press shows that an open panel stops the key from pressing again.
  Scenes::System().NotifyFocusLost();
  EXPECT_TRUE(Paused());
  EXPECT_EQ(presses, 1);
}

}  // namespace
}  // namespace rr::test
