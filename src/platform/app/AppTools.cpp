/*
 * Carries the play script, recorder and dump through a run. Prepare loads the script, Attach moves
 * it into a system of the engine, and Finish ends the tools and settles the exit status. The
 * player and recorder are kept as plain pointers to engine systems, so Finish has to run while the
 * engine still exists.
 */
#include "platform/app/AppTools.h"

#include <iostream>

#include "platform/input/Input.h"
#include "platform/tools/InputRecorder.h"
#include "platform/tools/PlayScriptSystem.h"
#include "platform/tools/SceneDump.h"

namespace rr {

bool AppTools::Prepare(const AppOptions& options, std::string& error) {
  options_ = options;
  if (options.playScript.empty()) return true;
  script_ = PlayScript::Load(options.playScript, Input::Main().Config(), error);
  return script_.has_value();
}

bool AppTools::Attach(Engine& engine, std::string& error) {
  if (script_) player_ = &engine.AddSystem<PlayScriptSystem>(std::move(*script_));
  // Moving from an optional leaves it engaged, so it is emptied explicitly.
  script_.reset();
  if (!options_.recordFile.empty()) {
    std::string replay = "replay: rotten-road --play " + options_.recordFile;
    // The frame time goes into the replay line only for headless runs, beside any seed and scene
    // given.
    if (options_.headless) replay += " --headless --dt " + ExactFloat(options_.dt);
    if (options_.seed) replay += " --seed " + std::to_string(*options_.seed);
    if (!options_.scene.empty()) replay += " --scene " + options_.scene;
    recorder_ = &engine.AddSystem<InputRecorder>(
        options_.recordFile, std::vector<std::string>{"input recorded by rotten-road, one frame per wait", replay});
    if (!recorder_->IsOpen()) {
      error = "cannot write the recording '" + options_.recordFile + "'";
      return false;
    }
  }
  return true;
}

int AppTools::Finish(Engine& engine, int status) {
  if (recorder_) recorder_->RunEnded();
  if (player_) {
    player_->RunEnded();
    if (player_->Failed() && status == 0) status = 1;
  }
  if (!options_.dumpFile.empty()) {
    std::string error;
    if (!SceneDump::Write(engine, options_.dumpFile, error)) {
      std::cerr << "rotten-road: " << error << "\n";
      if (status == 0) status = 1;
    }
  }
  return status;
}

}  // namespace rr
