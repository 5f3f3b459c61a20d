#pragma once
// Timed routines: C++20 coroutines that wait in game time between their steps.
//
//   Routine CountDown() {
//     co_await WaitSeconds(3.0f);   // three seconds of scaled game time
//     co_await NextFrame();         // the next frame
//     StartGame();
//   }
//   StartRoutine(CountDown());      // from a component; the first step runs at once
//
// The engine owns every started routine. Waiting routines resume after the per-frame hooks, once
// their wait is over; a routine stops when its component's node is deactivated or destroyed.
// A routine's body that captures `this` is safe: it never outlives its component.
#include <coroutine>
#include <cstdint>
#include <exception>

namespace rr {

/// Identifies a started routine (for StopRoutine). Zero means none.
struct RoutineHandle {
  std::uint64_t id = 0;  ///< engine-wide id; 0 is no routine
  /// True if it names a routine (it may have ended since).
  explicit operator bool() const { return id != 0; }
};

/// A coroutine the engine can run. Move-only; started with Component::StartRoutine.
class Routine {
 public:
  struct promise_type {
    std::int64_t wakeTick = 0;      // game-time tick at or after which it resumes
    std::uint64_t wakeFrame = 0;    // frame index after which it resumes
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : handle(o.handle) { o.handle = {}; }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle) handle.destroy();
      handle = o.handle;
      o.handle = {};
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() {
    if (handle) handle.destroy();
  }

  /// Hands the coroutine over to the engine.
  std::coroutine_handle<promise_type> Release() {
    auto h = handle;
    handle = {};
    return h;
  }

 private:
  explicit Routine(std::coroutine_handle<promise_type> h) : handle(h) {}
  std::coroutine_handle<promise_type> handle;
};

/// Awaitable: resume once this many seconds of scaled game time have passed (at the earliest in
/// the next frame).
struct WaitSeconds {
  float seconds;  ///< game-time seconds to wait
  explicit WaitSeconds(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
  void await_resume() const noexcept {}
};

/// Awaitable: resume in the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
  void await_resume() const noexcept {}
};

}  // namespace rr
