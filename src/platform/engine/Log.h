#pragma once
// The engine's log: information and error lines, in the order they were written. Lines go to every
// sink that is set (a file, stderr, listeners) and to the capture buffer that tests read.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rr {

/// Severity of a log line; the game knows only these two.
enum class LogLevel { Info, Error };

/// One line as it was written.
struct LogLine {
  LogLevel level = LogLevel::Info;  ///< information or error
  std::string text;                 ///< the text exactly as the writer gave it
};

/// Process-wide log. Not thread-safe by design: everything runs on the main thread.
class Log {
 public:
  /// Writes an information line.
  static void Info(std::string_view text);
  /// Writes an error line.
  static void Error(std::string_view text);
  /// Writes a line of the given level.
  static void Write(LogLevel level, std::string_view text);

  /// Sends every later line to this file (truncated on open); empty path closes it. False if it cannot open.
  static bool SetFile(const std::string& path);
  /// Echoes lines to stderr when on (the default for the game binary is on).
  static void SetEcho(bool on);

  /// Starts keeping every line in memory (tests); clears what was kept before.
  static void StartCapture();
  /// Stops keeping lines and forgets them.
  static void StopCapture();
  /// The lines kept since StartCapture.
  static const std::vector<LogLine>& Captured();
  /// True if a kept line has exactly this text.
  static bool Contains(std::string_view text);
  /// How many kept lines have exactly this text.
  static int Count(std::string_view text);

  /// Calls the listener for every later line; returns an id for RemoveListener.
  static int AddListener(std::function<void(const LogLine&)> listener);
  /// Stops calling the listener with this id.
  static void RemoveListener(int id);
};

}  // namespace rr
