/*
 * Hands made-up AutopilotView snapshots to AutopilotBrain::Step and checks the mode it settles on,
 * the pedals and the sign of the steering, where negative is left. The brain remembers its mode
 * and timing between steps, so the stuck test has to walk one brain through its phases in order.
 */
#include <gtest/gtest.h>

#include "vehicle/AutopilotBrain.h"

namespace rr {
namespace {

TEST(AutopilotBrain, HeadingIsPositiveToTheRightInTheLeftHandedFrame) {
  EXPECT_NEAR(HeadingTo({0, 0, 1}, {1, 0, 0}), 90.0f, 1e-4);
  EXPECT_NEAR(HeadingTo({0, 0, 1}, {-1, 0, 1}), -45.0f, 1e-4);
  // Straight behind is both +180 and -180 degrees, so only the size is compared.
  EXPECT_NEAR(std::abs(HeadingTo({0, 0, 1}, {0, 0, -1})), 180.0f, 1e-4);
}

TEST(AutopilotBrain, ChargesAZombieInTheConeAheadAtFullThrottle) {
  AutopilotBrain brain;
  struct Case {
    glm::vec3 target;
    float steerSign;
  } cases[] = {{{5, 0, 20}, 1.0f}, {{-5, 0, 20}, -1.0f}, {{0, 0, 20}, 0.0f}};
  for (auto& c : cases) {
    // The second zombie stands behind the car and must not draw the steering away from the first.
    AutopilotView v{{0, 0, 0}, {0, 0, 1}, 40.0f, {c.target, {0, 0, -20}}, {0, 0, 0}, 1.0f / 60};
    DrivingInput in = brain.Step(v);
    EXPECT_EQ(brain.CurrentMode(), AutopilotBrain::Mode::Charge);
    EXPECT_EQ(in.throttle, 1.0f);
    EXPECT_EQ(in.brake, 0.0f);
    if (c.steerSign == 0.0f) EXPECT_EQ(in.steer, 0.0f);
    else EXPECT_GT(in.steer * c.steerSign, 0.0f);
  }
}

TEST(AutopilotBrain, CruisesRoundHomeWhenNothingIsAheadAndTurnsTheWayItAlreadyGoes) {
  AutopilotBrain brain;
  // East of home, heading north (+z): going round anticlockwise seen from above means turning left.
  AutopilotView v{{16, 0, 0}, {0, 0, 1}, 40.0f, {{0, 0, -30}}, {0, 0, 0}, 1.0f / 60};
  DrivingInput in = brain.Step(v);
  EXPECT_EQ(brain.CurrentMode(), AutopilotBrain::Mode::Cruise);
  EXPECT_LT(in.steer, 0.0f);
  EXPECT_EQ(in.throttle, 1.0f);
  // Far out: back toward home.
  v.position = {80, 0, 0};
  in = brain.Step(v);
  // Home is the origin, which from x = 80 facing +z lies on the left.
  EXPECT_LT(in.steer, 0.0f);
}

TEST(AutopilotBrain, ReversesOutWhenStuckThenDrivesOnAgain) {
  AutopilotBrain brain;
  AutopilotView v{{0, 0, 0}, {0, 0, 1}, 0.0f, {{5, 0, 10}}, {0, 0, -50}, 0.1f};
  DrivingInput in;
  int frames = 0;
  // The limit of 100 steps, 10 s at 0.1 s each, ends the loop if the brain never reverses.
  while (brain.CurrentMode() != AutopilotBrain::Mode::Reverse && frames < 100) {
    in = brain.Step(v);
    ++frames;
  }
  ASSERT_EQ(brain.CurrentMode(), AutopilotBrain::Mode::Reverse);
  EXPECT_GE(frames * v.dt, AutopilotBrain::kStuckSeconds);
  in = brain.Step(v);
  EXPECT_EQ(in.brake, 1.0f);
  EXPECT_LT(in.steer, 0.0f);  // the other way while backing out
  // Twelve steps are 1.2 s, enough for the backing out to finish.
  for (int i = 0; i < 12; ++i) in = brain.Step(v);
  EXPECT_EQ(brain.CurrentMode(), AutopilotBrain::Mode::Retreat);  // home first, no charging
  EXPECT_EQ(in.throttle, 1.0f);
  // The car ends at about z = -30, 20 units short of home at z = -50.
  for (int i = 0; i < 30; ++i) {
    v.position.z -= 1.0f;  // moving again
    in = brain.Step(v);
  }
  EXPECT_NE(brain.CurrentMode(), AutopilotBrain::Mode::Retreat);
}

}  // namespace
}  // namespace rr
