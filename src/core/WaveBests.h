#pragma once
// The player's best results per wave, kept beside the progress keys under keys of their own
// ("Wave<index>BestTime", a real in seconds, and "Wave<index>BestPoints"; the daily wave uses a
// stem of its own), so nothing
// of the coin and unlock rules reads or writes them.
#include <string>

namespace rr {

/// Stored best clear time and best points of a wave.
class WaveBests {
 public:
  /// The key stem of the wave at `index` of the wave list ("Wave3").
  static std::string Stem(int index);
  /// The stem of the wave being played: the daily wave's, else the current campaign wave's.
  static std::string CurrentStem();
  /// Shortest time of a won run in seconds, or a negative value when the wave was never won.
  static float BestTime(const std::string& stem);
  /// Most points of any run, or -1 when the wave was never finished.
  static int BestPoints(const std::string& stem);
  /// What a record did: whether it set a new best time and new best points.
  struct Outcome {
    bool newTime = false;
    bool newPoints = false;
  };
  /// Stores a finished run: its points always count, its time only when it was won.
  static Outcome Record(const std::string& stem, bool success, float seconds, int points);
  /// "1:05.3" for 65.3 seconds.
  static std::string Clock(float seconds);
  /// Lines for a briefing: "Your best", the time (or "not won yet"), the points; or "not played yet".
  static std::string Summary(const std::string& stem);
};

}  // namespace rr
