#pragma once
// Records the player's input as a play script (PlayScript.h) that replays it at the same frames:
// each frame, after the window's events were taken, what changed since the last frame (keys down
// and up, controller axes, mouse position and wheel, touches) is written as steps, separated by
// `wait N`; the run's end writes the last wait and `quit`, so the replay stops after the same
// frame. With the same --seed, --dt and content a headless replay reaches the same state.
#include <array>
#include <bitset>
#include <fstream>
#include <vector>
#include <string>

#include <glm/glm.hpp>

#include "platform/engine/Engine.h"
#include "platform/input/InputChanges.h"

namespace rr {

/// The engine system that writes a recording.
class InputRecorder : public EngineSystem {
 public:
  /// Opens the file (truncating it); `header` lines go first, as comments. Check IsOpen().
  InputRecorder(const std::string& path, const std::vector<std::string>& header);
  ~InputRecorder() override;
  InputRecorder(const InputRecorder&) = delete;
  InputRecorder& operator=(const InputRecorder&) = delete;

  /// False if the file could not be written.
  bool IsOpen() const { return static_cast<bool>(out_); }
  void PollInput() override;
  /// Writes the final wait and quit and closes the file (also done by the destructor).
  void RunEnded();

  /// True once RunEnded wrote the end.
  bool Ended() const { return ended_; }

 private:
  void Line(const std::string& text);

  std::ofstream out_;
  InputSnapshot last_;
  std::vector<InputChange> changes_;
  std::uint64_t lastFrame_ = 1;  // the frame the steps written so far run in
  std::uint64_t frames_ = 0;     // frames recorded
  bool ended_ = false;
};

}  // namespace rr
