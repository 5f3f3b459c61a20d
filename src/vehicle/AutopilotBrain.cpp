#include "vehicle/AutopilotBrain.h"

#include <algorithm>
#include <cmath>

namespace rr {

float HeadingTo(const glm::vec3& forward, const glm::vec3& to) {
  glm::vec2 f(forward.x, forward.z), t(to.x, to.z);
  if (glm::dot(f, f) < 1e-8f || glm::dot(t, t) < 1e-8f) return 0.0f;
  // Left-handed, y up: a positive turn carries +z toward +x, so "right" is +x of a +z forward.
  float cross = f.y * t.x - f.x * t.y;
  float dot = f.x * t.x + f.y * t.y;
  return glm::degrees(std::atan2(cross, dot));
}

DrivingInput AutopilotBrain::Step(const AutopilotView& v) {
  DrivingInput in;
  runUpCooldown = std::max(0.0f, runUpCooldown - v.dt);
  if (reverseLeft > 0.0f) {
    reverseLeft -= v.dt;
    in.brake = 1.0f;
    in.steer = reverseSteer;
    return in;
  }
  if (!v.hasTarget) {
    in.throttle = 0.3f;
    stuckFor = 0.0f;
    return in;
  }
  glm::vec3 to = v.target - v.position;
  float distance = std::sqrt(to.x * to.x + to.z * to.z);
  float heading = HeadingTo(v.forward, to);
  in.steer = std::clamp(heading / 25.0f, -1.0f, 1.0f);
  in.throttle = std::abs(heading) > 60.0f ? 0.6f : 1.0f;

  // Too close to hit hard: back straight off for a run-up, now and then.
  if (distance < 6.0f && v.speedKmh < 15.0f && std::abs(heading) < 45.0f && runUpCooldown <= 0.0f) {
    reverseLeft = kReverseSeconds;
    reverseSteer = 0.0f;
    runUpCooldown = 4.0f;
  }
  // Behind and near: reverse while turning the other way, which swings the nose round.
  if (std::abs(heading) > 110.0f && distance < 12.0f && runUpCooldown <= 0.0f) {
    reverseLeft = kReverseSeconds;
    reverseSteer = heading > 0.0f ? -1.0f : 1.0f;
    runUpCooldown = 3.0f;
  }
  if (in.throttle > 0.5f && v.speedKmh < kStuckKmh) {
    stuckFor += v.dt;
    if (stuckFor > kStuckSeconds) {
      stuckFor = 0.0f;
      reverseLeft = kReverseSeconds;
      reverseSteer = -in.steer;
    }
  } else {
    stuckFor = 0.0f;
  }
  return in;
}

}  // namespace rr
