#include <gtest/gtest.h>

#include "vehicle/AutopilotBrain.h"

namespace rr {
namespace {

TEST(AutopilotBrain, HeadingIsPositiveToTheRightInTheLeftHandedFrame) {
  EXPECT_NEAR(HeadingTo({0, 0, 1}, {1, 0, 0}), 90.0f, 1e-4);
  EXPECT_NEAR(HeadingTo({0, 0, 1}, {-1, 0, 1}), -45.0f, 1e-4);
  EXPECT_NEAR(std::abs(HeadingTo({0, 0, 1}, {0, 0, -1})), 180.0f, 1e-4);
}

TEST(AutopilotBrain, SteersTowardAFarTargetAtFullThrottle) {
  AutopilotBrain brain;
  struct Case {
    glm::vec3 target;
    float steerSign;
  } cases[] = {{{5, 0, 40}, 1.0f}, {{-5, 0, 40}, -1.0f}, {{0, 0, 40}, 0.0f}};
  for (auto& c : cases) {
    AutopilotView v{{0, 0, 0}, {0, 0, 1}, 40.0f, true, c.target, 1.0f / 60};
    DrivingInput in = brain.Step(v);
    EXPECT_EQ(in.throttle, 1.0f);
    EXPECT_EQ(in.brake, 0.0f);
    if (c.steerSign == 0.0f) EXPECT_EQ(in.steer, 0.0f);
    else EXPECT_GT(in.steer * c.steerSign, 0.0f);
  }
}

TEST(AutopilotBrain, ReversesOutWhenStuckThenDrivesOnAgain) {
  AutopilotBrain brain;
  AutopilotView v{{0, 0, 0}, {0, 0, 1}, 0.0f, true, {10, 0, 40}, 0.1f};
  DrivingInput in;
  int frames = 0;
  while (!brain.Reversing() && frames < 100) {
    in = brain.Step(v);
    ++frames;
  }
  EXPECT_TRUE(brain.Reversing());
  EXPECT_GE(frames * v.dt, AutopilotBrain::kStuckSeconds);
  in = brain.Step(v);
  EXPECT_EQ(in.brake, 1.0f);
  EXPECT_LT(in.steer, 0.0f);  // the other way while backing out
  for (int i = 0; i < 20; ++i) in = brain.Step(v);
  EXPECT_FALSE(brain.Reversing());
  EXPECT_EQ(in.throttle, 1.0f);
}

TEST(AutopilotBrain, BacksOffForARunUpWhenTooCloseToHitHard) {
  AutopilotBrain brain;
  AutopilotView v{{0, 0, 0}, {0, 0, 1}, 5.0f, true, {0, 0, 3}, 1.0f / 60};
  brain.Step(v);
  EXPECT_TRUE(brain.Reversing());
  DrivingInput in = brain.Step(v);
  EXPECT_EQ(in.brake, 1.0f);
  EXPECT_EQ(in.steer, 0.0f);
}

}  // namespace
}  // namespace rr
