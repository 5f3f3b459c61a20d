#pragma once
// The application: parses the command line, sets up the engine and its systems, loads the start
// scene and runs frames (in the window, or headless at a fixed frame time).
#include <functional>

#include "platform/app/AppOptions.h"
#include "platform/engine/Engine.h"

namespace rr {

/// What the game adds to the application.
struct AppHooks {
  /// Called once the engine and the platform systems exist, before the start scene loads.
  std::function<void(Engine&, const AppOptions&)> engineReady;
  /// Called after the last frame, before the dumps.
  std::function<void(Engine&)> beforeExit;
};

/// Runs the game; returns the process exit status.
int RunApp(int argc, char** argv, const AppHooks& hooks);

}  // namespace rr
