/*
 * Turns the words of the command line into an AppOptions, or into one line of error text.
 * ParseAppOptions walks the words once from left to right, its helper need fetches an option's
 * value, and the small parsers above it accept a number or date only if the whole word fits.
 * Ranges are checked as each option is read, while rules between options wait until the end,
 * because options may come in any order. A leading "prefs" takes a separate path that returns
 * early.
 */
#include "platform/app/AppOptions.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/engine/Engine.h"

namespace rr {
namespace {

// Accepts a whole decimal number and leaves out untouched on failure. The empty test is needed
// because strtol would give 0 with nothing left over. A sign is accepted, so callers check the
// range themselves.
bool ParseLong(const std::string& s, long& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  // strtol reports overflow only through errno and does not clear it, so an old error would
  // otherwise refuse a good number.
  errno = 0;
  long v = std::strtol(s.c_str(), &end, 10);
  // A character left over refuses words such as "12x" or "1.5".
  if (errno || *end) return false;
  out = v;
  return true;
}

// Works as ParseLong does, but strtof also takes "1e-3", "inf" and "nan", so the caller's range
// test has to cope with those.
bool ParseFloat(const std::string& s, float& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  float v = std::strtof(s.c_str(), &end);
  if (errno || *end) return false;
  out = v;
  return true;
}

// Checks the shape first, so that stoi sees digits only and cannot throw, then lets the calendar
// decide: 2028-02-29 passes, 2026-02-30 does not.
bool IsCalendarDate(const std::string& s) {
  if (s.size() != 10 || s[4] != '-' || s[7] != '-') return false;
  for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (s[i] < '0' || s[i] > '9') return false;
  const std::chrono::year_month_day ymd{std::chrono::year(std::stoi(s.substr(0, 4))),
                                        std::chrono::month(static_cast<unsigned>(std::stoi(s.substr(5, 2)))),
                                        std::chrono::day(static_cast<unsigned>(std::stoi(s.substr(8, 2))))};
  return ymd.ok();
}

}  // namespace

// Nothing ties this text to the parser: a new option has to be added in both places, and the
// defaults quoted here have to follow those in AppOptions.
const char* AppUsage() {
  return "usage: rotten-road [options]\n"
         "       rotten-road --check-content [DIR]\n"
         "       rotten-road prefs list|get KEY|set KEY int|float|string VALUE|delete KEY|clear [--data-dir DIR]\n"
         "\n"
         "options:\n"
         "  --headless            run without window or sound, at a fixed frame time\n"
         "  --frames N            run N frames, then quit\n"
         "  --dt SECONDS          fixed frame time up to 1/3 (headless default 0.016667; in the\n"
         "                        window, for repeatable screenshots)\n"
         "  --seed N              seed of the shared random generator\n"
         "  --data-dir DIR        player's data directory (preferences, key bindings)\n"
         "  --content DIR         content directory\n"
         "  --scene NAME|INDEX    start in this scene instead of build index 0\n"
         "  --autostart           press the start button at the first chance\n"
         "  --autopilot           press start and drive at the nearest zombie\n"
         "  --developer           show the garage's developer panel (add coins, unlock waves)\n"
         "  --screenshot FILE     write a PNG of frame --at FRAME, then quit\n"
         "  --at FRAME            the frame for --screenshot\n"
         "  --log FILE            write every log line to FILE\n"
         "  --window WxH          window size (default 1280x720)\n"
         "  --touch               show the on-screen touch controls\n"
         "  --ad-fill WHEN        adverts fill always, never (no adverts) or authored (default)\n"
         "  --daily-date DATE     make the garage's daily wave for DATE (YYYY-MM-DD) instead of\n"
         "                        today in UTC (tests and screenshots)\n"
         "  --play FILE           run a play script\n"
         "  --record FILE         record every frame's input as a play script\n"
         "  --dump FILE           write the scenes and every component's fields as JSON at exit\n"
         "  --dump-prefs          print the preference store as JSON at exit\n"
         "  --help                this text\n";
}

// A repeated option overwrites its earlier value. --help only sets a flag, so a bad word after it
// is still an error.
std::optional<AppOptions> ParseAppOptions(const std::vector<std::string>& args, std::string& error) {
  AppOptions o;
  // Puts the next word in out and moves i onto it, so the loop does not read it as an option. A
  // word starting with "--" counts as a missing value: "--frames --headless" fails here, while
  // "-1" gets through to the range check.
  auto need = [&](size_t& i, const std::string& opt, std::string& out) {
    if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
      error = opt + " needs a value (see --help)";
      return false;
    }
    out = args[++i];
    return true;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    std::string v;
    // Only the first word can be "prefs"; later it is an unknown option. "prefs get KEY --data-dir
    // D" gives the words get and KEY, with D as the data directory.
    if (a == "prefs" && i == 0) {
      // Everything after is the support command's; --data-dir may still come anywhere.
      for (size_t k = 1; k < args.size(); ++k) {
        // Other words are kept as they stand, so a stored value may itself begin with "--".
        if (args[k] == "--data-dir") {
          if (k + 1 >= args.size()) {
            error = "--data-dir needs a value (see --help)";
            return std::nullopt;
          }
          o.dataDir = args[++k];
        } else {
          o.prefsCommand.push_back(args[k]);
        }
      }
      // RunApp tells a prefs run by this list not being empty, so a bare "prefs" leaves one empty
      // word in it.
      if (o.prefsCommand.empty()) o.prefsCommand.push_back("");
      return o;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--frames") {
      if (!need(i, a, v)) return std::nullopt;
      // Refusing negatives keeps -1, the default, as the mark for running until quit.
      if (!ParseLong(v, o.frames) || o.frames < 0) {
        error = "--frames takes a whole number of frames, not '" + v + "'";
        return std::nullopt;
      }
    } else if (a == "--dt") {
      if (!need(i, a, v)) return std::nullopt;
      // The engine cuts every frame to its longest frame time; a longer --dt would silently run slower.
      const float cap = Engine::Clock().maximumDelta;
      // Written as !(dt > 0) so that NaN, for which every comparison is false, is refused as well.
      // The cap itself is allowed.
      if (!ParseFloat(v, o.dt) || !(o.dt > 0.0f) || o.dt > cap) {
        char longest[16];
        std::snprintf(longest, sizeof longest, "%.3f", cap);
        error = "--dt takes seconds above 0 and at most " + std::string(longest) +
                " (the longest frame the engine runs), not '" + v + "'";
        return std::nullopt;
      }
      // dt has a default, so its value alone cannot tell the window loop whether a fixed frame
      // time was asked for.
      o.fixedDt = true;
    } else if (a == "--seed") {
      if (!need(i, a, v)) return std::nullopt;
      long s = 0;
      // 4294967295 is the largest 32-bit unsigned value, so the cast below loses nothing.
      if (!ParseLong(v, s) || s < 0 || s > 4294967295L) {
        error = "--seed takes a whole number from 0 to 4294967295, not '" + v + "'";
        return std::nullopt;
      }
      o.seed = static_cast<unsigned>(s);
    } else if (a == "--data-dir") {
      if (!need(i, a, o.dataDir)) return std::nullopt;
    } else if (a == "--content") {
      if (!need(i, a, o.contentDir)) return std::nullopt;
    } else if (a == "--scene") {
      if (!need(i, a, o.scene)) return std::nullopt;
    } else if (a == "--autostart") {
      o.autostart = true;
    } else if (a == "--autopilot") {
      o.autopilot = true;
    } else if (a == "--developer") {
      o.developer = true;
    } else if (a == "--screenshot") {
      if (!need(i, a, o.screenshot)) return std::nullopt;
    } else if (a == "--at") {
      if (!need(i, a, v)) return std::nullopt;
      // Frames count from 1 here, which leaves the default -1 to mean that --at was not given; the
      // checks after the loop rely on it.
      if (!ParseLong(v, o.screenshotAt) || o.screenshotAt < 1) {
        error = "--at takes a frame number from 1 on, not '" + v + "'";
        return std::nullopt;
      }
    } else if (a == "--log") {
      if (!need(i, a, o.logFile)) return std::nullopt;
    } else if (a == "--window") {
      if (!need(i, a, v)) return std::nullopt;
      // Splits at the first x: "1280x720" gives 1280 and 720, while "1280x720x2" leaves "720x2",
      // which ParseLong refuses. The limits, 160 to 8192 wide and 120 to 8192 high, also keep both
      // casts to int in range.
      size_t x = v.find('x');
      long w = 0, h = 0;
      if (x == std::string::npos || !ParseLong(v.substr(0, x), w) || !ParseLong(v.substr(x + 1), h) || w < 160 ||
          h < 120 || w > 8192 || h > 8192) {
        error = "--window takes WIDTHxHEIGHT such as 1280x720, not '" + v + "'";
        return std::nullopt;
      }
      o.windowWidth = static_cast<int>(w);
      o.windowHeight = static_cast<int>(h);
      // Tells a typed 1280x720 from the same default size.
      o.windowSizeGiven = true;
    } else if (a == "--touch") {
      o.touch = true;
    } else if (a == "--ad-fill") {
      if (!need(i, a, o.adFill)) return std::nullopt;
      if (o.adFill != "always" && o.adFill != "never" && o.adFill != "authored") {
        error = "--ad-fill takes always, never or authored, not '" + o.adFill + "'";
        return std::nullopt;
      }
    } else if (a == "--daily-date") {
      if (!need(i, a, o.dailyDate)) return std::nullopt;
      if (!IsCalendarDate(o.dailyDate)) {
        error = "--daily-date takes a day of the calendar as YYYY-MM-DD such as 2026-12-24, not '" + o.dailyDate + "'";
        return std::nullopt;
      }
    } else if (a == "--play") {
      if (!need(i, a, o.playScript)) return std::nullopt;
    } else if (a == "--record") {
      if (!need(i, a, o.recordFile)) return std::nullopt;
    } else if (a == "--dump") {
      if (!need(i, a, o.dumpFile)) return std::nullopt;
    } else if (a == "--dump-prefs") {
      o.dumpPrefs = true;
    } else if (a == "--check-content") {
      // Setting even an empty string makes the optional present, which is what asks for the check;
      // the directory is optional, and a following option is not taken for it.
      o.checkContent = "";
      if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) o.checkContent = args[++i];
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else {
      error = "unknown option '" + a + "' (see --help)";
      return std::nullopt;
    }
  }
  // These three checks wait until all words are read, since --at or --headless may come before
  // --screenshot.
  if (!o.screenshot.empty() && o.screenshotAt < 0) {
    error = "--screenshot needs --at FRAME";
    return std::nullopt;
  }
  if (o.screenshot.empty() && o.screenshotAt >= 0) {
    error = "--at goes with --screenshot FILE";
    return std::nullopt;
  }
  // RunApp adds the RenderSystem, which is given the screenshot, only when there is a window.
  if (!o.screenshot.empty() && o.headless) {
    error = "--screenshot needs the window; leave out --headless";
    return std::nullopt;
  }
  return o;
}

}  // namespace rr
