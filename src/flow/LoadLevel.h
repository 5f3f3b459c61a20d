#pragma once
// Level navigation for menu buttons. A level is opened in two hops: its scene name goes into the
// process-wide levelName, then the scene "Loading" opens, whose loading screen loads that level.
// levelName outlives scene changes; MainMenu and ApplicationExitSave copy it to "lastLevel" so
// that the garage's Continue button can open it again in a later run. When no level was named in
// this run, they leave "lastLevel" as it was: the stored level stays the one to continue.
#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/TypeBuilder.h"

namespace rr {

/// Button operations that open levels, return to the garage and quit.
class LoadLevel : public Component {
  RR_TYPE(LoadLevel)
 public:
  /// The level to open next, or the one last opened in this run; none until an operation names one.
  static inline std::optional<std::string> levelName;
  /// The scene that holds the loading screen.
  static constexpr const char* kLoadingScene = "Loading";
  /// The garage's scene.
  static constexpr const char* kMenuScene = "MainMenu";
  /// Preference key of the level to continue.
  static constexpr const char* kLastLevelKey = "lastLevel";

  /// Opens the level stored under "lastLevel" (an empty name if none) through the loading screen.
  void ContinueGame();
  /// Opens `level` through the loading screen; the time scale stays as it is.
  void LoadScene(std::string level);
  /// Time scale 1, remembers the level, writes the store, opens the garage.
  void MainMenu();
  /// Remembers the level, writes the store, quits.
  void ApplicationExitSave();
  /// Quits.
  void ApplicationExit();

  /// levelName = level, then opens "Loading" (also GameFinish's way).
  static void OpenThroughLoading(const std::string& level);

 private:
  static void StoreLevelName();
};

}  // namespace rr
