/*
 * Checks that the bound keys and the fixed arrow keys reach the driving controls through the
 * "Vertical" input. The fixture loads the axes, builds the key bindings and adds a component that
 * ties the Forward and Back actions to that input. Hold then presses one key and returns the
 * throttle and brake it gives.
 */
#include "input/BoundDrivingKeys.h"
#include "input/InputFixture.h"
#include "platform/input/DrivingControls.h"

namespace rr::test {
namespace {

struct BoundDriving : KeyBindingsFixture {
  BoundDriving() {
    Input::Main().LoadConfig(std::string(RR_SOURCE_DIR) + "/content/input/axes.json");
    Build();
    BoundDrivingKeys& bound = game->GetNode().Add<BoundDrivingKeys>();
    BoundNamedInput vertical;
    vertical.input = "Vertical";
    vertical.positiveAction = "Forward";
    vertical.negativeAction = "Back";
    vertical.alsoPositive = {KeyCode::UpArrow};
    vertical.alsoNegative = {KeyCode::DownArrow};
    bound.inputs = {vertical};
    Frame();
  }
  ~BoundDriving() override { Input::Main().SetConfig({}); }
  DrivingInput Hold(KeyCode key) {
    Frame([key](Input& in) { in.PressKey(key); }, 1.0f);  // a long frame: the axis ramps up (nearly) fully
    DrivingInput d = DrivingControls().Read(Input::Main());
    // Released for an equally long frame, so that the ramp from one Hold does not carry into the
    // next.
    Frame([key](Input& in) { in.ReleaseKey(key); }, 1.0f);
    return d;
  }
};

TEST_F(BoundDriving, TheBoundKeysAndTheArrowsDrive) {
  EXPECT_GT(Hold(KeyCode::W).throttle, 0.9f);
  EXPECT_GT(Hold(KeyCode::UpArrow).throttle, 0.9f);
  EXPECT_GT(Hold(KeyCode::S).brake, 0.9f);
}

TEST_F(BoundDriving, ARebindingTakesOverAndAnArrowBoundElsewhereLeavesItsFixedPlace) {
  actions[0]->keyCode(ToInt(KeyCode::I));          // Forward on I
  actions[1]->keyCode(ToInt(KeyCode::UpArrow));    // Back on the up arrow
  Frame();
  EXPECT_EQ(Hold(KeyCode::W).throttle, 0.0f);
  EXPECT_GT(Hold(KeyCode::I).throttle, 0.9f);
  // The up arrow is also in alsoPositive, but its binding to Back wins: brake and no throttle.
  const DrivingInput up = Hold(KeyCode::UpArrow);
  EXPECT_EQ(up.throttle, 0.0f);
  EXPECT_GT(up.brake, 0.9f);
  EXPECT_EQ(Hold(KeyCode::S).brake, 0.0f);
}

}  // namespace
}  // namespace rr::test
