#pragma once
// The driving rules of `--autopilot`: head for the target, charge it at speed (running a zombie
// down takes 20 km/h), back off to gain a run-up when it is too close to hit hard, and reverse
// out when the vehicle is stuck. Pure: it sees a plain view of the vehicle and answers input.
#include <glm/glm.hpp>

#include "platform/input/DrivingControls.h"

namespace rr {

/// What the autopilot sees in one frame.
struct AutopilotView {
  glm::vec3 position{0.0f};     ///< vehicle position
  glm::vec3 forward{0, 0, 1};   ///< vehicle forward axis
  float speedKmh = 0.0f;        ///< current speed
  bool hasTarget = false;       ///< a living zombie exists
  glm::vec3 target{0.0f};       ///< the nearest one
  float dt = 0.0f;              ///< game seconds since the last step
};

/// The autopilot's state between frames.
class AutopilotBrain {
 public:
  /// Reversing lasts this long once begun (seconds).
  static constexpr float kReverseSeconds = 1.2f;
  /// Throttle held this long below kStuckKmh counts as stuck (seconds).
  static constexpr float kStuckSeconds = 1.0f;
  /// Speed under which the vehicle is not getting anywhere.
  static constexpr float kStuckKmh = 4.0f;

  /// The input for this frame.
  DrivingInput Step(const AutopilotView& view);
  /// True while it backs off or reverses out.
  bool Reversing() const { return reverseLeft > 0.0f; }

 private:
  float stuckFor = 0.0f;
  float reverseLeft = 0.0f;
  float reverseSteer = 0.0f;
  float runUpCooldown = 0.0f;
};

/// Signed angle in degrees from forward to the direction of `to`, about up (+ is to the right).
float HeadingTo(const glm::vec3& forward, const glm::vec3& to);

}  // namespace rr
