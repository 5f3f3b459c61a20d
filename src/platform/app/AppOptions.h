#pragma once
// The command line of rotten-road, parsed.
#include <optional>
#include <string>
#include <vector>

namespace rr {

/// Every option of the command line (see --help).
struct AppOptions {
  bool headless = false;            ///< null back ends, fixed frame time
  long frames = -1;                 ///< frames to run, -1 until quit
  float dt = 1.0f / 60.0f;          ///< headless frame time in seconds
  bool fixedDt = false;             ///< --dt given: the window runs at that fixed frame time too
  std::optional<unsigned> seed;     ///< random seed
  std::string dataDir;              ///< player's data directory override
  std::string contentDir;           ///< content directory override
  std::string scene;                ///< start scene name or index
  bool autostart = false;           ///< press start at the first chance
  bool autopilot = false;           ///< press start and drive at the nearest zombie
  bool developer = false;           ///< show the developer panel (add coins, unlock waves)
  std::string screenshot;           ///< PNG to write
  long screenshotAt = -1;           ///< frame to write it at
  std::string logFile;              ///< every log line to this file
  int windowWidth = 1280;           ///< window size
  int windowHeight = 720;           ///< window size
  bool windowSizeGiven = false;     ///< --window given: it wins over the stored resolution
  bool touch = false;               ///< show the on-screen touch controls
  std::string adFill = "authored";  ///< every ad unit's fill: "always", "never" or "authored"
  std::string dailyDate;            ///< the daily wave's date (YYYY-MM-DD) instead of today's
  std::string playScript;           ///< play script to run
  std::string recordFile;           ///< where to record input as a play script
  std::string dumpFile;             ///< where to dump the scenes at exit
  bool dumpPrefs = false;           ///< print the preference store as JSON at exit
  bool help = false;                ///< print the usage
  std::optional<std::string> checkContent;  ///< check a content directory and exit
  std::vector<std::string> prefsCommand;    ///< words after "prefs"
};

/// Parses argv; on a bad argument returns nullopt and sets error to one line saying what is wrong.
std::optional<AppOptions> ParseAppOptions(const std::vector<std::string>& args, std::string& error);

/// The --help text.
const char* AppUsage();

}  // namespace rr
