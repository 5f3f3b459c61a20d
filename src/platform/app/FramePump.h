#pragma once
// Feeds the frame's input: clears last frame's edges at the start of the frame (so that systems
// added later may inject input in their BeginFrame), pumps the window's events into Input, and
// advances the smoothed named axes. The window's cursor lock follows Input's. A window close asks the engine to quit.
#include "platform/engine/Engine.h"

struct SDL_Window;

namespace rr {

class Window;

/// The app's input system; added first, so its BeginFrame runs before every other system's.
class FramePump : public EngineSystem {
 public:
  /// window may be null (headless: no events, injected input only).
  explicit FramePump(Window* window) : window(window) {}
  void BeginFrame() override;
  void PollInput() override;
  /// While a replay holds Main(): the window's events go to Input::Live() once per shown frame.
  void BeginShownFrame() override;
  void PollLiveInput() override;

 private:
  Window* window;
};

}  // namespace rr
