#pragma once
// Content errors met while the game runs (a file that does not load, a reference that dangles).
// Each is one error line in the log; they are also counted here, so that the app can show the
// player that something is wrong and a headless run can fail.
#include <functional>
#include <string>

namespace rr {

/// The run's content errors.
class ContentErrors {
 public:
  /// Writes the line to the log as an error and counts it.
  static void Report(const std::string& line);
  /// Errors reported since the start (or Reset).
  static int Count();
  /// The first of them, "" while there is none.
  static const std::string& First();
  /// Forgets them (tests).
  static void Reset();
};

}  // namespace rr
