#pragma once
// The driving rules of `--autopilot`. Running a zombie down takes speed (20 km/h and more), and a
// vehicle that stops among zombies is beaten to death, so the autopilot keeps moving: it cruises
// round the open middle of the level and charges any zombie that comes into a cone ahead of it,
// then cruises on, passing over zombies with a wreck or a wall in the way; when stuck, or tilted
// up onto a prop, it reverses out. A zombie inside the vehicle's turning circle (a crowd that
// follows it round the middle) is never lined up by turning: circling it too long, the autopilot
// drives straight out for room and turns back in (with the last three, when that did not do, out
// until the nearest is well off: a short run can leave a big vehicle circling for good the one
// that keeps to the middle).
// The last three it hunts down where they keep away.
// Pure: it sees a plain view of the vehicle and of the zombies and answers driving input.
#include <glm/glm.hpp>

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "platform/input/DrivingControls.h"

namespace rr {

/// What the autopilot sees in one frame.
struct AutopilotView {
  glm::vec3 position{0.0f};        ///< vehicle position
  glm::vec3 forward{0, 0, 1};      ///< vehicle forward axis
  float speedKmh = 0.0f;           ///< current speed
  std::vector<glm::vec3> targets;  ///< living zombies
  glm::vec3 home{0.0f};            ///< the open middle of the level (the spawn point)
  float dt = 0.0f;                 ///< game seconds since the last step
  glm::vec3 up{0, 1, 0};           ///< vehicle up axis
  std::vector<bool> blocked;       ///< per target: a solid stands in the way (missing: see isBlocked)
  /// For a target `blocked` leaves out: whether a solid stands in the way (none: clear). Asked
  /// only about a zombie the brain would otherwise charge, so the game casts few rays.
  std::function<bool(std::size_t)> isBlocked;
  /// Metres free straight ahead of the nose, as far as was looked (no solid seen: any value beyond).
  float roomAhead = 1e9f;

  /// Whether target i is blocked, from `blocked` or else `isBlocked`.
  bool Blocked(std::size_t i) const { return i < blocked.size() ? blocked[i] : isBlocked && isBlocked(i); }
};

/// The autopilot's state between frames.
class AutopilotBrain {
 public:
  /// What it is doing.
  enum class Mode { Cruise, Charge, Reverse, Retreat, RunOut };
  /// Half-angle of the cone ahead in which a zombie is charged (degrees).
  static constexpr float kChargeConeDegrees = 40.0f;
  /// Half-angle of the wider cone for zombies far enough away to turn in toward (degrees).
  static constexpr float kWideConeDegrees = 110.0f;
  /// See kWideConeDegrees.
  static constexpr float kTurnInDistance = 10.0f;
  /// Zombies beyond this are not charged (they come closer on their own).
  static constexpr float kChargeRange = 35.0f;
  /// Radius of the cruising circle round home.
  static constexpr float kCruiseRadius = 16.0f;
  /// Top speed while going round, heading home or running out (km/h); charges are flat out.
  static constexpr float kCruiseKmh = 60.0f;
  /// Reversing lasts this long once begun (seconds).
  static constexpr float kReverseSeconds = 1.0f;
  /// Zombies further than this from home are left to come closer (near the walls the vehicle
  /// gets pinned).
  static constexpr float kHomeRange = 20.0f;
  /// With this many zombies left or fewer, it hunts them wherever they stand (the HUD marks them).
  static constexpr size_t kHuntCount = 3;
  /// It hunts them once all of them have stayed beyond kHomeRange this long (seconds).
  static constexpr float kHuntAfterSeconds = 10.0f;
  /// Moving less than kStuckMetres in this long, and slowly, counts as stuck (seconds).
  static constexpr float kStuckSeconds = 1.2f;
  /// See kStuckSeconds.
  static constexpr float kStuckMetres = 3.0f;
  /// After reversing out it heads home without charging for this long (seconds).
  static constexpr float kRetreatSeconds = 2.5f;

  /// A charged zombie this far off the nose (degrees) for kOrbitSeconds is inside the turning circle.
  static constexpr float kOrbitDegrees = 60.0f;
  /// See kOrbitDegrees.
  static constexpr float kOrbitSeconds = 2.0f;
  /// How long it then drives straight out before turning back in (seconds), and how far at most
  /// (metres: a fast vehicle would otherwise end up against the level's wall, pinned by the crowd).
  static constexpr float kRunOutSeconds = 1.5f;
  /// See kRunOutSeconds.
  static constexpr float kRunOutMetres = 14.0f;
  /// With kHuntCount zombies left or fewer nothing pins the vehicle: running out a second time with
  /// none killed since the first, it goes on until the nearest is this far off (metres), room
  /// enough for a big vehicle to turn back onto it, or for at most kLastFewRunOutSeconds.
  static constexpr float kLastFewRunOutMetres = 18.0f;
  /// See kLastFewRunOutMetres.
  static constexpr float kLastFewRunOutSeconds = 3.0f;
  /// A run out ends where a solid lies closer than this ahead (metres): room to turn back.
  static constexpr float kTurnRoomMetres = 12.0f;

  /// Tilted further than this off upright, the vehicle is climbing a prop or rolling (degrees).
  static constexpr float kTiltDegrees = 25.0f;
  /// Tilted for this long, it reverses out (seconds).
  static constexpr float kTiltSeconds = 0.5f;

  /// The input for this frame.
  DrivingInput Step(const AutopilotView& view);
  /// The current mode.
  Mode CurrentMode() const { return mode; }

 private:
  Mode mode = Mode::Cruise;
  float modeTime = 0.0f;
  float stuckFor = 0.0f;
  glm::vec3 stuckAnchor{0.0f};
  bool anchored = false;
  float reverseSteer = 0.0f;
  float tiltedFor = 0.0f;
  float orbitingFor = 0.0f;
  glm::vec3 runOutFrom{0.0f};
  size_t runOutTargets = 0;   // zombies left at the last run out
  bool runOutAgain = false;   // this run out follows one that killed nothing
  float awayFor = 0.0f;
  std::vector<std::pair<float, size_t>> inRange;  // this step's zombies in charge range: distance, index

  void BeginReverse(float steer);
  bool RunOutDone(const AutopilotView& v) const;
};

/// Whether the vehicle leans more than AutopilotBrain::kTiltDegrees off upright.
bool Tilted(const glm::vec3& up);

/// Signed angle in degrees from forward to the direction of `to`, about up (+ is to the right).
float HeadingTo(const glm::vec3& forward, const glm::vec3& to);

}  // namespace rr
