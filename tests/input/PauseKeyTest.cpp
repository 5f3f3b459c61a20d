/*
 * Checks when PauseKey::WentDown() reports a press: with bindings read from a settings file, with
 * Escape and a controller button beside them, and with no bindings at all. The tests that need
 * bindings write the file first, build the components and run a frame, then deactivate the action
 * nodes, because an active one silences the pause key. Frame calls then feed key presses one frame
 * at a time, and WentDown() is read before the next frame runs.
 */
#include "flow/PauseKey.h"
#include "input/InputFixture.h"

namespace rr::test {
namespace {

using BoundPauseKey = KeyBindingsFixture;

TEST_F(BoundPauseKey, IsTheBoundActionAndEscapeAndQuietWhileTheRebindingButtonsShow) {
  WriteFile("Pause=112\n");  // P
  Build({{"Forward", KeyCode::W}, {"Pause", KeyCode::Escape}});
  Frame();
  for (InputComponent* a : actions) a->GetNode().SetActive(false);  // the controls page closed
  Frame([](Input& in) { in.PressKey(KeyCode::P); });
  EXPECT_TRUE(PauseKey::WentDown());
  Frame();
  EXPECT_FALSE(PauseKey::WentDown()) << "only in the frame the key went down";
  Frame([](Input& in) { in.ReleaseKey(KeyCode::P); });
  Frame([](Input& in) { in.PressKey(KeyCode::Escape); });
  EXPECT_TRUE(PauseKey::WentDown()) << "a phone's Back button (Escape) pauses beside a rebound pause key";
  Frame([](Input& in) { in.ReleaseKey(KeyCode::Escape); });
  Frame([](Input& in) { in.PressKey(JoystickButtonCode(1, 6)); in.PressKey(JoystickButtonCode(0, 6)); });
  EXPECT_TRUE(PauseKey::WentDown()) << "a controller's Start button pauses whatever the bindings";
  // One active action of the two is enough to silence both P and Escape.
  actions[1]->GetNode().SetActive(true);  // the page shows: P is for rebinding now, Escape its back
  Frame([](Input& in) { in.ReleaseKey(KeyCode::P); });
  Frame([](Input& in) { in.PressKey(KeyCode::P); });
  EXPECT_FALSE(PauseKey::WentDown());
  Frame([](Input& in) { in.PressKey(KeyCode::Escape); });
  EXPECT_FALSE(PauseKey::WentDown());
}

// Pause bound to Escape (the default) pauses once a press, not once for the binding and once for
// Back.
TEST_F(BoundPauseKey, BoundToEscapeItPausesOnceAPress) {
  WriteFile("Forward=119\nPause=27\n");
  Build({{"Forward", KeyCode::W}, {"Pause", KeyCode::Escape}});
  Frame();
  for (InputComponent* a : actions) a->GetNode().SetActive(false);
  int downs = 0;
  for (int i = 0; i < 5; ++i) {
    // Escape goes down in the second of five frames and is never released, so the total also shows
    // that a held key does not count again.
    Frame([i](Input& in) { if (i == 1) in.PressKey(KeyCode::Escape); });
    downs += PauseKey::WentDown() ? 1 : 0;
  }
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(GameInput::Key()->KeyCodeOf("Pause"), 27);
}

TEST_F(BoundPauseKey, IsEscapeWhereNoBindingsAreLoaded) {
  // Build is not called here, so this also shows that no component of an earlier test is still
  // registered.
  ASSERT_EQ(GameInput::Key(), nullptr);
  Frame([](Input& in) { in.PressKey(KeyCode::Escape); });
  EXPECT_TRUE(PauseKey::WentDown());
}

}  // namespace
}  // namespace rr::test
