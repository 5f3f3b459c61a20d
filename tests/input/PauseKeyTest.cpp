#include "flow/PauseKey.h"
#include "input/InputFixture.h"

namespace rr::test {
namespace {

using BoundPauseKey = KeyBindingsFixture;

TEST_F(BoundPauseKey, IsTheBoundActionAndQuietWhileTheRebindingButtonsShow) {
  WriteFile("Pause=112\n");  // P
  Build({{"Forward", KeyCode::W}, {"Pause", KeyCode::Escape}});
  Frame();
  for (InputComponent* a : actions) a->GetNode().SetActive(false);  // the controls page closed
  Frame([](Input& in) { in.PressKey(KeyCode::Escape); });
  EXPECT_FALSE(PauseKey::WentDown());
  Frame([](Input& in) { in.PressKey(KeyCode::P); });
  EXPECT_TRUE(PauseKey::WentDown());
  Frame([](Input& in) { in.PressKey(JoystickButtonCode(1, 6)); in.PressKey(JoystickButtonCode(0, 6)); });
  EXPECT_TRUE(PauseKey::WentDown()) << "a controller's Start button pauses whatever the bindings";
  actions[1]->GetNode().SetActive(true);  // the page shows: P is for rebinding now
  Frame([](Input& in) { in.ReleaseKey(KeyCode::P); });
  Frame([](Input& in) { in.PressKey(KeyCode::P); });
  EXPECT_FALSE(PauseKey::WentDown());
}

TEST_F(BoundPauseKey, IsEscapeWhereNoBindingsAreLoaded) {
  ASSERT_EQ(GameInput::Key(), nullptr);
  Frame([](Input& in) { in.PressKey(KeyCode::Escape); });
  EXPECT_TRUE(PauseKey::WentDown());
}

}  // namespace
}  // namespace rr::test
