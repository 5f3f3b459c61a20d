/*
 * Each wait writes a wake tick and a wake frame into the routine's promise, and an exception that
 * escapes a routine's body ends in the log.
 */
#include "platform/engine/Routine.h"

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace rr {

void Routine::promise_type::unhandled_exception() {
  try {
    // Rethrows the exception being handled so that the catch clauses can sort it by type.
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("A timed routine threw and was stopped: ") + e.what());
  } catch (...) {
    Log::Error("A timed routine threw and was stopped.");
  }
}

void WaitSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
  auto& clock = Engine::Current().GetClock();
  auto& p = h.promise();
  // Deadlines are absolute ticks so that waits do not drift with the frame times.
  p.wakeTick = clock.ticks + SecondsToTicks(seconds > 0.0f ? seconds : 0.0f);
  // Holds even a zero or negative wait until a later frame.
  p.wakeFrame = clock.frame;
}

void NextFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
  auto& clock = Engine::Current().GetClock();
  auto& p = h.promise();
  // This tick is already reached, so the frame alone decides.
  p.wakeTick = clock.ticks;
  p.wakeFrame = clock.frame;
}

}  // namespace rr
