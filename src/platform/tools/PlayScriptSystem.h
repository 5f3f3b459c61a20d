#pragma once
// Runs a play script (PlayScript.h) in game frames: its steps run at the start of a frame, after
// last frame's input edges were cleared and before the window's events are pumped, so injected
// input counts for that frame exactly as a player's would. A step that cannot be carried out
// (no such control, a wait that timed out, a missing log line) writes one error line naming the
// script line, and the run quits with Failed() set.
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/tools/PlayScript.h"

namespace rr {

/// The engine system that plays a script.
class PlayScriptSystem : public EngineSystem {
 public:
  /// Frames a UI step waits for its control to be shown and drawn (a panel the step before
  /// opened) before it fails.
  static constexpr int kUiSettleFrames = 5;

  /// Plays the script from the next frame on.
  explicit PlayScriptSystem(PlayScript script);
  ~PlayScriptSystem() override;
  PlayScriptSystem(const PlayScriptSystem&) = delete;
  PlayScriptSystem& operator=(const PlayScriptSystem&) = delete;

  void BeginFrame() override;
  void BeginShownFrame() override;

  /// Call once the run is over: a script still in the middle of its steps fails then (the run
  /// ended before it did what it says).
  void RunEnded();
  /// True once a step failed.
  bool Failed() const { return !failure_.empty(); }
  /// The failure line ("" while none).
  const std::string& Failure() const { return failure_; }
  /// True once every step has run.
  bool Finished() const { return next_ >= script_.Steps().size(); }

 private:
  void Step();
  bool Run(const PlayStep& step);  // false: the step waits for a later frame
  bool RunUi(const PlayStep& step);
  void Fail(const PlayStep& step, const std::string& what);

  PlayScript script_;
  size_t next_ = 0;
  bool waiting_ = false;        // the current step has begun waiting
  std::uint64_t waitFrame_ = 0; // frame the wait ends (WaitFrames) or gives up (WaitLog)
  double waitUntil_ = 0.0;      // unscaled time the wait ends or gives up
  bool lineSeen_ = false;       // WaitLog: a matching line was written
  bool uiActed_ = false;        // Click, Tap: pressed this step's control; let go next frame
  std::vector<std::string> sinceExpect_;  // lines written since the last expect
  std::string failure_;
  int listener_ = 0;
  bool quit_ = false;           // a quit step ran
};

}  // namespace rr
