#pragma once
// What the application does for --play, --record and --dump, in three calls so the run loop
// stays readable: Prepare before the engine exists (bad scripts fail before any frame), Attach
// once the platform systems are added, Finish after the last frame.
#include <optional>
#include <string>

#include "platform/app/AppOptions.h"
#include "platform/engine/Engine.h"
#include "platform/tools/PlayScript.h"

namespace rr {

class PlayScriptSystem;
class InputRecorder;

/// The play, record and dump tools of one run.
class AppTools {
 public:
  /// Reads the play script if one is asked for; false with `error` set to one line if it is bad.
  bool Prepare(const AppOptions& options, std::string& error);
  /// Adds the player and the recorder to the engine (after the input system, so that they see
  /// each frame's input in order); false with `error` set if the recording cannot be written.
  bool Attach(Engine& engine, std::string& error);
  /// After the last frame: ends the script and the recording and writes the dump. Returns the
  /// exit status: `status` if it is not 0, else 1 if the script failed or the dump could not be
  /// written (with one line on stderr), else 0.
  int Finish(Engine& engine, int status);

 private:
  AppOptions options_;
  std::optional<PlayScript> script_;
  PlayScriptSystem* player_ = nullptr;
  InputRecorder* recorder_ = nullptr;
};

}  // namespace rr
