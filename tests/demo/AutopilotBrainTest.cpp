#include <gtest/gtest.h>

#include <cmath>

#include "demo/AutopilotBrain.h"

namespace rr {
namespace {

TEST(AutopilotBrain, HeadingIsPositiveToTheRightInTheLeftHandedFrame) {
  EXPECT_NEAR(HeadingTo({0, 0, 1}, {1, 0, 0}), 90.0f, 1e-4);
  EXPECT_NEAR(HeadingTo({0, 0, 1}, {-1, 0, 1}), -45.0f, 1e-4);
  EXPECT_NEAR(std::abs(HeadingTo({0, 0, 1}, {0, 0, -1})), 180.0f, 1e-4);
}

TEST(AutopilotBrain, ChargesAZombieInTheConeAheadAtFullThrottle) {
  AutopilotBrain brain;
  struct Case {
    glm::vec3 target;
    float steerSign;
  } cases[] = {{{5, 0, 18}, 1.0f}, {{-5, 0, 18}, -1.0f}, {{0, 0, 18}, 0.0f}};  // inside kHomeRange
  for (auto& c : cases) {
    AutopilotView v{{0, 0, 0}, {0, 0, 1}, 40.0f, {c.target, {0, 0, -20}}, {0, 0, 0}, 1.0f / 60, {0, 1, 0}, {}, {}};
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
  // Too many far off to hunt them.
  AutopilotView v{{16, 0, 0}, {0, 0, 1}, 40.0f, {{0, 0, -30}, {1, 0, -30}, {2, 0, -30}, {3, 0, -30}}, {0, 0, 0}, 1.0f / 60,
                  {0, 1, 0}, {}, {}};
  DrivingInput in = brain.Step(v);
  EXPECT_EQ(brain.CurrentMode(), AutopilotBrain::Mode::Cruise);
  EXPECT_LT(in.steer, 0.0f);
  EXPECT_EQ(in.throttle, 1.0f);
  // Far out: back toward home.
  v.position = {80, 0, 0};
  in = brain.Step(v);
  EXPECT_LT(in.steer, 0.0f);
  // Too fast to hold the circle: off the throttle until it is back to cruising speed.
  v.position = {16, 0, 0};
  v.speedKmh = AutopilotBrain::kCruiseKmh + 10.0f;
  in = brain.Step(v);
  EXPECT_EQ(brain.CurrentMode(), AutopilotBrain::Mode::Cruise);
  EXPECT_EQ(in.throttle, 0.0f);
}

TEST(AutopilotBrain, ReversesOutWhenStuckThenDrivesOnAgain) {
  AutopilotBrain brain;
  AutopilotView v{{0, 0, 0}, {0, 0, 1}, 0.0f, {{5, 0, 10}}, {0, 0, -50}, 0.1f, {0, 1, 0}, {}, {}};
  DrivingInput in;
  int frames = 0;
  while (brain.CurrentMode() != AutopilotBrain::Mode::Reverse && frames < 100) {
    in = brain.Step(v);
    ++frames;
  }
  ASSERT_EQ(brain.CurrentMode(), AutopilotBrain::Mode::Reverse);
  EXPECT_GE(frames * v.dt, AutopilotBrain::kStuckSeconds);
  in = brain.Step(v);
  EXPECT_EQ(in.brake, 1.0f);
  EXPECT_LT(in.steer, 0.0f);  // the other way while backing out
  for (int i = 0; i < 12; ++i) in = brain.Step(v);
  EXPECT_EQ(brain.CurrentMode(), AutopilotBrain::Mode::Retreat);  // home first, no charging
  EXPECT_EQ(in.throttle, 1.0f);
  for (int i = 0; i < 30; ++i) {
    v.position.z -= 1.0f;  // moving again
    in = brain.Step(v);
  }
  EXPECT_NE(brain.CurrentMode(), AutopilotBrain::Mode::Retreat);
}

TEST(AutopilotBrain, TiltedOnlyPastTheClimbingAngle) {
  struct Case {
    float degrees;
    bool tilted;
  } cases[] = {{0.0f, false}, {15.0f, false}, {35.0f, true}, {90.0f, true}, {180.0f, true}};
  for (const Case& c : cases) {
    float a = glm::radians(c.degrees);
    EXPECT_EQ(Tilted({std::sin(a), std::cos(a), 0.0f}), c.tilted) << c.degrees;
    EXPECT_EQ(Tilted({0.0f, 3.0f * std::cos(a), 3.0f * std::sin(a)}), c.tilted) << "unnormalised " << c.degrees;
  }
  EXPECT_FALSE(Tilted({0, 0, 0}));
}

TEST(AutopilotBrain, ReversesOffAPropItClimbsWhileStillMoving) {
  AutopilotBrain brain;
  AutopilotView v{{0, 0, 0}, {0, 0, 1}, 30.0f, {}, {0, 0, 0}, 0.1f, {0, 1, 0}, {}, {}};
  float a = glm::radians(40.0f);
  v.up = {0, std::cos(a), std::sin(a)};
  for (int i = 0; i < 4; ++i) {
    v.position.z += 1.0f;  // still moving, so the stuck rule alone would not fire
    brain.Step(v);
    EXPECT_NE(brain.CurrentMode(), AutopilotBrain::Mode::Reverse) << i;
  }
  for (int i = 0; i < 3 && brain.CurrentMode() != AutopilotBrain::Mode::Reverse; ++i) brain.Step(v);
  ASSERT_EQ(brain.CurrentMode(), AutopilotBrain::Mode::Reverse);
  EXPECT_EQ(brain.Step(v).brake, 1.0f);
}

TEST(AutopilotBrain, DoesNotChargeAZombieBehindASolid) {
  AutopilotBrain brain;
  AutopilotView v{{0, 0, 0}, {0, 0, 1}, 40.0f, {{0, 0, 12}, {-5, 0, 17}}, {0, 0, 0}, 1.0f / 60, {0, 1, 0}, {}, {}};
  v.blocked = {true, false};
  DrivingInput in = brain.Step(v);
  EXPECT_EQ(brain.CurrentMode(), AutopilotBrain::Mode::Charge);
  EXPECT_LT(in.steer, 0.0f);  // the clear one, off to the left
  v.blocked = {true, true};
  brain.Step(v);
  EXPECT_EQ(brain.CurrentMode(), AutopilotBrain::Mode::Cruise);
}

TEST(AutopilotBrain, AsksWhetherAZombieIsBlockedOnlyWhenItWouldChargeIt) {
  AutopilotBrain brain;
  // Nearest first: the one at 12 m is asked about (blocked), then the one at 17 m (clear); the one
  // behind the vehicle and the one out of range are never asked about.
  AutopilotView v{{0, 0, 0}, {0, 0, 1}, 40.0f, {{0, 0, -8}, {-5, 0, 17}, {0, 0, 12}, {0, 0, 60}}, {0, 0, 0}, 1.0f / 60,
                  {0, 1, 0}, {}, {}};
  std::vector<std::size_t> asked;
  v.isBlocked = [&](std::size_t i) {
    asked.push_back(i);
    return i == 2;
  };
  DrivingInput in = brain.Step(v);
  EXPECT_EQ(brain.CurrentMode(), AutopilotBrain::Mode::Charge);
  EXPECT_LT(in.steer, 0.0f) << "the clear one, off to the left";
  EXPECT_EQ(asked, (std::vector<std::size_t>{2, 1}));
  // The nearer one clear: the farther one is never asked about (its rays are not cast).
  asked.clear();
  v.isBlocked = [&](std::size_t i) {
    asked.push_back(i);
    return false;
  };
  in = brain.Step(v);
  EXPECT_EQ(asked, (std::vector<std::size_t>{2}));
  EXPECT_NEAR(in.steer, 0.0f, 1e-6f) << "straight at the one ahead";
}

TEST(AutopilotBrain, DrivesOutOfACircleRoundACrowdItCannotTurnInToThenChargesAgain) {
  AutopilotBrain brain;
  // Going round a crowd at home 12 m away, always side-on to it, as a vehicle with a wider turning
  // circle does when the zombies follow it round the middle.
  AutopilotView v{{12, 0, 0}, {0, 0, 1}, 50.0f, {{0, 0, 0}}, {0, 0, 0}, 0.1f, {0, 1, 0}, {}, {}};
  auto orbit = [&v](float seconds) {
    float a = seconds * 1.2f;
    v.position = {12.0f * std::cos(a), 0.0f, 12.0f * std::sin(a)};
    v.forward = {-std::sin(a), 0.0f, std::cos(a)};
  };
  float t = 0.0f;
  DrivingInput in;
  for (; t < AutopilotBrain::kOrbitSeconds - 0.2f; t += v.dt) {
    orbit(t);
    in = brain.Step(v);
    ASSERT_EQ(brain.CurrentMode(), AutopilotBrain::Mode::Charge) << t;
    EXPECT_LT(in.steer, 0.0f);  // hard left, in toward the crowd
  }
  for (int i = 0; i < 5; ++i, t += v.dt) {
    orbit(t);
    in = brain.Step(v);
  }
  ASSERT_EQ(brain.CurrentMode(), AutopilotBrain::Mode::RunOut);
  EXPECT_NEAR(in.steer, 0.0f, 1e-5f);
  EXPECT_EQ(in.throttle, 1.0f);
  // Straight out; turned round with room to spare, it charges the crowd again.
  for (float out = 0.0f; out < AutopilotBrain::kRunOutSeconds + 0.2f; out += v.dt) {
    v.position += v.forward * 1.4f;
    in = brain.Step(v);
  }
  EXPECT_NE(brain.CurrentMode(), AutopilotBrain::Mode::RunOut);
  v.forward = -glm::normalize(v.position);
  brain.Step(v);
  EXPECT_EQ(brain.CurrentMode(), AutopilotBrain::Mode::Charge);
}

TEST(AutopilotBrain, WithTheLastFewRunsOutAgainUntilTheNearestIsWellOffOrASolidIsAhead) {
  // Side-on to the last zombie 12 m away, circling it; then out for room, straight on at 14 m/s,
  // the zombie walking after the vehicle at 3 m/s. The first run out is the short one; back
  // side-on to it with none killed, the second goes on until the zombie is well off.
  struct Case {
    float roomAhead;
    float endsBeyondMetres;  // distance from the zombie when the second run out ends, at least
    float endsWithinMetres;  // and at most
  } cases[] = {
      {1e9f, AutopilotBrain::kLastFewRunOutMetres, AutopilotBrain::kLastFewRunOutMetres + 1.5f},  // open ground
      {AutopilotBrain::kTurnRoomMetres - 1.0f, 0.0f, 13.5f},  // a wall ahead: at once
  };
  for (const Case& c : cases) {
    AutopilotBrain brain;
    AutopilotView v{{12, 0, 0}, {0, 0, 1}, 50.0f, {{0, 0, 0}}, {0, 0, 0}, 0.1f, {0, 1, 0}, {}, {}};
    // Held side-on until it runs out, then out; the metres it went.
    auto circleThenRunOut = [&brain, &v]() {
      v.position = {12, 0, 0};
      v.targets[0] = {0, 0, 0};
      for (float t = 0.0f; t < AutopilotBrain::kOrbitSeconds + 0.5f && brain.CurrentMode() != AutopilotBrain::Mode::RunOut;
           t += v.dt)
        brain.Step(v);
      EXPECT_EQ(brain.CurrentMode(), AutopilotBrain::Mode::RunOut);
      const glm::vec3 from = v.position;
      for (float out = 0.0f; out < 10.0f && brain.CurrentMode() == AutopilotBrain::Mode::RunOut; out += v.dt) {
        v.position += v.forward * 1.4f;
        v.targets[0] += glm::normalize(v.position - v.targets[0]) * 0.3f;
        brain.Step(v);
      }
      EXPECT_NE(brain.CurrentMode(), AutopilotBrain::Mode::RunOut);
      return glm::length(v.position - from);
    };
    EXPECT_LE(circleThenRunOut(), AutopilotBrain::kRunOutMetres + 1.5f) << c.roomAhead;
    v.roomAhead = c.roomAhead;
    const float went = circleThenRunOut();
    const float distance = glm::length(v.position - v.targets[0]);
    EXPECT_GE(distance, c.endsBeyondMetres) << c.roomAhead;
    EXPECT_LE(distance, c.endsWithinMetres) << c.roomAhead;
    if (c.roomAhead > 100.0f) {
      EXPECT_GT(went, AutopilotBrain::kRunOutMetres + 1.5f);
    }
  }
}

TEST(AutopilotBrain, HuntsTheLastFewThatKeepAwayButLeavesAFarCrowdToComeCloser) {
  AutopilotBrain brain;
  // 30 m out from home toward a zombie 60 m out: too far from home to charge, unless the last three
  // keep away there.
  AutopilotView v{{0, 0, 30}, {0, 0, 1}, 40.0f, {{0, 0, 60}, {1, 0, 60}, {2, 0, 60}, {3, 0, 60}}, {0, 0, 0}, 1.0f / 60,
                  {0, 1, 0}, {}, {}};
  brain.Step(v);
  EXPECT_EQ(brain.CurrentMode(), AutopilotBrain::Mode::Cruise);
  v.targets.resize(AutopilotBrain::kHuntCount);
  // Left to come closer for a while, as those that follow the vehicle do.
  DrivingInput in = brain.Step(v);
  EXPECT_EQ(brain.CurrentMode(), AutopilotBrain::Mode::Cruise);
  for (float t = 0.0f; t < AutopilotBrain::kHuntAfterSeconds; t += v.dt) in = brain.Step(v);
  EXPECT_EQ(brain.CurrentMode(), AutopilotBrain::Mode::Charge);
  EXPECT_EQ(in.throttle, 1.0f);
  // Out of charge range it still heads for them.
  v.position = {0, 0, -20};
  v.forward = {1, 0, 0};
  in = brain.Step(v);
  EXPECT_EQ(brain.CurrentMode(), AutopilotBrain::Mode::Cruise);
  EXPECT_LT(in.steer, 0.0f);  // facing +x, the zombies to the north (+z) are to the left
}

}  // namespace
}  // namespace rr
