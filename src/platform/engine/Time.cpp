/*
 * Forwards to the clock of the current engine and keeps no copy, so a changed scale or step is
 * seen by the next read.
 */
#include "platform/engine/Time.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"

namespace rr {

// Rounding matters: 1/60 s is 16666.67 ticks and gives 16667, where a plain cast would give 16666.
std::int64_t SecondsToTicks(double seconds) { return std::llround(seconds * 1e6); }

float Time::Delta() { return Engine::Current().GetClock().delta; }
float Time::UnscaledDelta() { return Engine::Current().GetClock().unscaledDelta; }
double Time::Now() { return Engine::Current().GetClock().now; }
double Time::UnscaledNow() { return Engine::Current().GetClock().unscaledNow; }
std::int64_t Time::Ticks() { return Engine::Current().GetClock().ticks; }
float Time::Scale() { return Engine::Current().GetClock().scale; }
// With 0 as the first argument, std::max also turns NaN into 0.
void Time::SetScale(float scale) { Engine::Current().GetClock().scale = std::max(0.0f, scale); }
float Time::FixedStep() { return Engine::Current().GetClock().fixedStep; }
void Time::SetFixedStep(float seconds) {
  // Zero, negative or NaN input leaves the old step in place.
  if (seconds > 0.0f) Engine::Current().GetClock().fixedStep = seconds;
}
float Time::MaximumDelta() { return Engine::Current().GetClock().maximumDelta; }
void Time::SetMaximumDelta(float seconds) {
  if (seconds > 0.0f) Engine::Current().GetClock().maximumDelta = seconds;
}
std::uint64_t Time::FrameCount() { return Engine::Current().GetClock().frame; }

}  // namespace rr
