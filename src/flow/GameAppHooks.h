#pragma once
// What the game adds to a run of the application: the autopilot systems behind --autostart and
// --autopilot, the developer panel's permission, the player's stored options restored and the
// daily wave's date from the command line. The game's entry point and the window benchmarks run
// the application with these.
#include "platform/app/App.h"

namespace rr {

/// The game's hooks for RunApp.
AppHooks GameAppHooks();

}  // namespace rr
