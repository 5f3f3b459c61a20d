// Rotten Road: the game's entry point. The platform runs the application; the game's own
// components register themselves, and the hooks below add what the game brings to a run.
#include "core/DailyWave.h"
#include "demo/AutoStart.h"
#include "demo/GarageAutopilot.h"
#include "garage/GarageDeveloperPanel.h"
#include "platform/app/App.h"
#include "demo/Autopilot.h"
#include "settings/StoredOptions.h"

int main(int argc, char** argv) {
  rr::AppHooks hooks;
  hooks.engineReady = [](rr::Engine& engine, const rr::AppOptions& options) {
    if (options.autostart || options.autopilot) rr::AutoStart::Install(engine);
    if (options.autopilot) rr::Autopilot::Install(engine);
    if (options.autopilot) rr::GarageAutopilot::Install(engine);
    rr::GarageDeveloperPanel::SetAllowed(options.developer);
    rr::StoredOptions::RestoreAll(!options.windowSizeGiven);
    if (!options.dailyDate.empty()) rr::DailyWave::SetDate(rr::CalendarDate::Parse(options.dailyDate));
  };
  return rr::RunApp(argc, argv, hooks);
}
