#pragma once
// Game time. Frame time is the real elapsed time clamped to the maximum and multiplied by the
// time scale; a scale of 0 holds everything that waits on game time. Game time is kept in whole
// microsecond ticks, so that waits end in the frame they should however the frame times add up.
#include <cstdint>

namespace rr {

/// The engine's clocks; one set per engine, reached through these static functions.
class Time {
 public:
  /// Scaled seconds of this frame.
  static float Delta();
  /// Real seconds of this frame (clamped to the maximum, not scaled).
  static float UnscaledDelta();
  /// Scaled seconds since the engine started.
  static double Now();
  /// Real seconds since the engine started.
  static double UnscaledNow();
  /// Scaled time in microsecond ticks.
  static std::int64_t Ticks();
  /// The time scale (1 normal, 0 paused).
  static float Scale();
  /// Sets the time scale (negative values are taken as 0).
  static void SetScale(float scale);
  /// Seconds of one fixed physics step.
  static float FixedStep();
  /// Sets the fixed step in seconds (> 0).
  static void SetFixedStep(float seconds);
  /// The largest real frame time taken into account.
  static float MaximumDelta();
  /// Sets the largest real frame time.
  static void SetMaximumDelta(float seconds);
  /// Frames run so far (the first frame is 1 while it runs).
  static std::uint64_t FrameCount();
};

/// Seconds to ticks, rounded to the nearest tick.
std::int64_t SecondsToTicks(double seconds);

}  // namespace rr
