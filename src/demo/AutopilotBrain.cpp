#include "demo/AutopilotBrain.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace rr {
namespace {

float FlatLength(const glm::vec3& d) { return std::sqrt(d.x * d.x + d.z * d.z); }

}  // namespace

float HeadingTo(const glm::vec3& forward, const glm::vec3& to) {
  glm::vec2 f(forward.x, forward.z), t(to.x, to.z);
  if (glm::dot(f, f) < 1e-8f || glm::dot(t, t) < 1e-8f) return 0.0f;
  // Left-handed, y up: a positive turn carries +z toward +x, so "right" is +x of a +z forward.
  float cross = f.y * t.x - f.x * t.y;
  float dot = f.x * t.x + f.y * t.y;
  return glm::degrees(std::atan2(cross, dot));
}

bool Tilted(const glm::vec3& up) {
  float length = glm::length(up);
  if (length < 1e-6f) return false;
  return up.y / length < std::cos(glm::radians(AutopilotBrain::kTiltDegrees));
}

void AutopilotBrain::BeginReverse(float steer) {
  mode = Mode::Reverse;
  modeTime = 0.0f;
  reverseSteer = -steer;
}

bool AutopilotBrain::RunOutDone(const AutopilotView& v) const {
  if (!runOutAgain || v.targets.size() > kHuntCount)
    return modeTime > kRunOutSeconds || FlatLength(v.position - runOutFrom) > kRunOutMetres;
  // The last few are no crowd to pin the vehicle, and one of them that keeps to the middle of the
  // circle (it follows the vehicle round) may still be inside the turning circle after a short run,
  // for good: out again, until the nearest is far enough to turn back onto, or a solid ahead leaves
  // just the room to turn.
  if (v.roomAhead < kTurnRoomMetres) return true;
  float nearest = std::numeric_limits<float>::max();
  for (const glm::vec3& t : v.targets) nearest = std::min(nearest, FlatLength(t - v.position));
  return modeTime > kLastFewRunOutSeconds || nearest > kLastFewRunOutMetres;
}

DrivingInput AutopilotBrain::Step(const AutopilotView& v) {
  modeTime += v.dt;
  DrivingInput in;
  // The last few are marked on the HUD wherever they stand, and a player goes after them once they
  // stay away from the middle (those that follow the vehicle come to it): the circle and the range
  // of the charges move to the nearest of them.
  glm::vec3 home = v.home;
  bool allFar = !v.targets.empty() && v.targets.size() <= kHuntCount;
  for (const glm::vec3& t : v.targets) allFar = allFar && FlatLength(t - v.home) > kHomeRange;
  awayFor = allFar ? awayFor + v.dt : 0.0f;
  if (awayFor > kHuntAfterSeconds) {
    float nearest = std::numeric_limits<float>::max();
    for (const glm::vec3& t : v.targets)
      if (float d = FlatLength(t - v.position); d < nearest) {
        nearest = d;
        home = t;
      }
  }
  if (mode == Mode::Reverse) {
    if (modeTime < kReverseSeconds) {
      in.brake = 1.0f;
      in.steer = reverseSteer;
      return in;
    }
    mode = Mode::Retreat;
    modeTime = 0.0f;
  }
  if (mode == Mode::Retreat && (modeTime > kRetreatSeconds || FlatLength(v.position - home) < 6.0f)) {
    mode = Mode::Cruise;
    modeTime = 0.0f;
  }
  if (mode == Mode::RunOut && RunOutDone(v)) {
    mode = Mode::Cruise;
    modeTime = 0.0f;
  }

  // The zombie to charge: the nearest inside the cone ahead. Taken nearest first (a tie goes to the
  // earlier zombie), so only those nearer than the one charged are looked at: a blocked one costs rays.
  const glm::vec3* charge = nullptr;
  inRange.clear();
  if (mode != Mode::Retreat && mode != Mode::RunOut)
    for (size_t i = 0; i < v.targets.size(); ++i) {
      const glm::vec3& t = v.targets[i];
      if (FlatLength(t - home) > kHomeRange) continue;
      if (float d = FlatLength(t - v.position); d < kChargeRange) inRange.emplace_back(d, i);
    }
  std::sort(inRange.begin(), inRange.end());
  for (const auto& [d, i] : inRange) {
    float off = std::abs(HeadingTo(v.forward, v.targets[i] - v.position));
    // Straight ahead, or off to the side with room enough to turn in.
    bool reachable = off < kChargeConeDegrees || (off < kWideConeDegrees && d > kTurnInDistance);
    // Last, since it may cast rays: a blocked zombie is passed over.
    if (reachable && !v.Blocked(i)) {
      charge = &v.targets[i];
      break;
    }
  }
  // Circling a zombie it cannot turn in to: out for room first. Only lining one up clears the
  // count; losing it from the cone does not, as that is how circling a crowd goes.
  if (charge) {
    float off = std::abs(HeadingTo(v.forward, *charge - v.position));
    if (off > kOrbitDegrees) orbitingFor += v.dt;
    else if (off < kChargeConeDegrees) orbitingFor = 0.0f;
  }
  if (orbitingFor > kOrbitSeconds) {
    orbitingFor = 0.0f;
    charge = nullptr;
    mode = Mode::RunOut;
    modeTime = 0.0f;
    runOutFrom = v.position;
    // Out again with no zombie killed since the last time: that one did not give room enough.
    runOutAgain = v.targets.size() == runOutTargets;
    runOutTargets = v.targets.size();
  }
  glm::vec3 aim;
  if (mode == Mode::RunOut) {
    aim = v.position + v.forward;
  } else if (charge) {
    mode = Mode::Charge;
    aim = *charge;
  } else if (mode == Mode::Retreat) {
    aim = home;
  } else {
    mode = Mode::Cruise;
    // A point further round the circle about home, in the direction the vehicle already turns.
    glm::vec3 radial = v.position - home;
    float r = FlatLength(radial);
    if (r > kCruiseRadius * 1.8f || r < 1.0f) {
      aim = home + (r < 1.0f ? v.forward * kCruiseRadius : glm::vec3(0.0f));
    } else {
      float angle = std::atan2(radial.x, radial.z);
      float turn = HeadingTo(radial, v.forward) >= 0.0f ? 1.0f : -1.0f;
      float ahead = angle + turn * 0.7f;
      aim = home + glm::vec3(std::sin(ahead), 0.0f, std::cos(ahead)) * kCruiseRadius;
    }
  }
  float heading = HeadingTo(v.forward, aim - v.position);
  in.steer = std::clamp(heading / 25.0f, -1.0f, 1.0f);
  // Ease off in a hard turn: it tightens the turn, and a charge picks up speed again once lined up.
  in.throttle = std::abs(heading) > 60.0f && v.speedKmh > 35.0f ? 0.3f : 1.0f;
  // Going round, it keeps to a speed the circle can be held at: a fast vehicle flat out overshoots
  // the middle and ends up against the level's wall, pinned there by the crowd.
  if (mode != Mode::Charge && v.speedKmh > kCruiseKmh) in.throttle = 0.0f;

  // Up on a wreck or rolling over: back off before it is stranded there.
  tiltedFor = Tilted(v.up) ? tiltedFor + v.dt : 0.0f;
  if (tiltedFor > kTiltSeconds) {
    tiltedFor = 0.0f;
    anchored = false;
    BeginReverse(in.steer);
    return in;
  }

  // Stuck: pushing against a wall or a crowd gets nowhere, however the speed reads.
  if (!anchored || FlatLength(v.position - stuckAnchor) > kStuckMetres || v.speedKmh > 8.0f) {
    anchored = true;
    stuckAnchor = v.position;
    stuckFor = 0.0f;
  } else {
    stuckFor += v.dt;
    if (stuckFor > kStuckSeconds) {
      stuckFor = 0.0f;
      stuckAnchor = v.position;
      BeginReverse(in.steer);
    }
  }
  return in;
}

}  // namespace rr
