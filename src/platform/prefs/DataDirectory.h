#pragma once
// Where the player's files live: the preference store and the key-binding file.
#include <string>

namespace rr {

/// Finds (and creates) the game's data directory.
class DataDirectory {
 public:
  /// Folder name under the platform's data directory.
  static constexpr const char* kAppFolder = "rotten-road";

  /// overrideDir (the --data-dir option) when not empty; else $XDG_DATA_HOME/rotten-road when that is
  /// an absolute path; else ~/.local/share/rotten-road. Creates it when missing; if that fails the
  /// path is still returned and whoever writes there reports it (the preference store falls back
  /// to memory with one log line).
  static std::string Resolve(const std::string& overrideDir = {});
  /// The directory the last Resolve returned (the start-up code resolves it once, with --data-dir);
  /// Resolve() without override on first use if nobody has resolved it yet.
  static const std::string& Current();
};

}  // namespace rr
