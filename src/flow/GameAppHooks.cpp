/*
 * Builds the hooks through which the application sets up the game's own systems; the work happens
 * when engineReady is called, not here.
 */
#include "flow/GameAppHooks.h"

#include "core/DailyWave.h"
#include "demo/AutoStart.h"
#include "demo/Autopilot.h"
#include "demo/GarageAutopilot.h"
#include "garage/GarageDeveloperPanel.h"
#include "settings/StoredOptions.h"

namespace rr {

AppHooks GameAppHooks() {
  AppHooks hooks;
  hooks.engineReady = [](Engine& engine, const AppOptions& options) {
    // Autopilot includes autostart, so either option installs it.
    if (options.autostart || options.autopilot) AutoStart::Install(engine);
    if (options.autopilot) Autopilot::Install(engine);
    if (options.autopilot) GarageAutopilot::Install(engine);
    GarageDeveloperPanel::SetAllowed(options.developer);
    // The argument is false when a window size was given in the options.
    StoredOptions::RestoreAll(!options.windowSizeGiven);
    if (!options.dailyDate.empty()) DailyWave::SetDate(CalendarDate::Parse(options.dailyDate));
  };
  return hooks;
}

}  // namespace rr
