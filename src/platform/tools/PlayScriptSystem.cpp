/*
 * Advances a parsed script frame by frame, turning its steps into injected input, waits and
 * checks. Step hands the current step to Run, which returns true when it is done, so that the next
 * one follows in the same frame, or false to be called with it again later. What a step must
 * remember between those calls sits in shared members such as waiting_ and waitFrame_. A log
 * listener, added on construction, collects the lines that the log wait and the expect step look
 * for.
 */
#include "platform/tools/PlayScriptSystem.h"

#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/SceneSystem.h"
#include "platform/tools/SceneDump.h"
#include "platform/tools/UiTarget.h"
#include "platform/ui/Slider.h"

namespace rr {

PlayScriptSystem::PlayScriptSystem(PlayScript script) : script_(std::move(script)) {
  // Each line is kept for Expect, but a log wait counts only lines written after it began, hence
  // the waiting_ test. UI steps set waiting_ too, so the kind is checked as well.
  listener_ = Log::AddListener([this](const LogLine& line) {
    sinceExpect_.push_back(line.text);
    if (waiting_ && next_ < script_.Steps().size()) {
      const PlayStep& step = script_.Steps()[next_];
      if (step.kind == PlayStep::Kind::WaitLog && line.text.find(step.text) != std::string::npos) lineSeen_ = true;
    }
  });
}

// The listener captures this, so it must not outlive the object.
PlayScriptSystem::~PlayScriptSystem() { Log::RemoveListener(listener_); }

void PlayScriptSystem::BeginFrame() {
  // BeginShownFrame tests the opposite, so one hook at a time drives the script. A replay may run
  // several game frames per shown frame, or none while paused.
  if (!Input::LiveApart()) Step();
}

void PlayScriptSystem::BeginShownFrame() {
  if (Input::LiveApart()) Step();
}

// During an instant replay the script is the player's hands: it works the replay's controls once
// per shown frame and counts shown frames; the game on screen plays its recording.
void PlayScriptSystem::Step() {
  while (!Failed() && !quit_ && next_ < script_.Steps().size()) {
    // On false, next_ and waiting_ stay as they are, so the same step resumes at the next call.
    if (!Run(script_.Steps()[next_])) return;
    ++next_;
    waiting_ = false;
  }
}

void PlayScriptSystem::RunEnded() {
  // An earlier failure keeps its own message, and steps left after a quit do not count as undone.
  if (Failed() || quit_ || Finished()) return;
  Fail(script_.Steps()[next_], "the run ended (frame " + std::to_string(Time::FrameCount()) +
                                   ") before this step was done; give the run more frames (--frames) or end the "
                                   "script with quit");
}

void PlayScriptSystem::Fail(const PlayStep& step, const std::string& what) {
  failure_ = "play script " + script_.Name() + ":" + std::to_string(step.line) + " (" + step.source + "): " + what;
  Log::Error(failure_);
  if (Engine::Exists()) Engine::Current().Quit();
}

bool PlayScriptSystem::Run(const PlayStep& step) {
  // During a replay Input::Main carries the recorded input, so the script writes to the live one.
  Input& input = Input::Live();
  const std::uint64_t frame = Engine::Current().ShownFrames();
  const double now = Time::UnscaledNow();
  // Time sums float frame times; a wait of whole frames' worth must not miss by rounding.
  constexpr double kSlack = 1e-6;
  switch (step.kind) {
    case PlayStep::Kind::Press: input.PressKey(step.code); return true;
    case PlayStep::Kind::Release: input.ReleaseKey(step.code); return true;
    case PlayStep::Kind::Axis: input.SetGamepadAxis(step.axis, step.x, step.joystick); return true;
    case PlayStep::Kind::Pointer: input.MovePointer({step.x, step.y}); return true;
    case PlayStep::Kind::Scroll: input.ScrollWheel(step.x); return true;
    case PlayStep::Kind::TouchDown: input.TouchDown(step.id, {step.x, step.y}); return true;
    case PlayStep::Kind::TouchMove: input.TouchMove(step.id, {step.x, step.y}); return true;
    case PlayStep::Kind::TouchUp: input.TouchUp(step.id); return true;
    case PlayStep::Kind::Click:
    case PlayStep::Kind::Tap:
    case PlayStep::Kind::Slider: return RunUi(step);
    case PlayStep::Kind::WaitFrames:
      if (!waiting_) {
        if (step.frames == 0) return true;
        waiting_ = true;
        // A wait of 3 begun in shown frame 10 ends in frame 13.
        waitFrame_ = frame + static_cast<std::uint64_t>(step.frames);
        return false;
      }
      return frame >= waitFrame_;
    case PlayStep::Kind::WaitSeconds:
      if (!waiting_) {
        if (step.seconds <= 0.0) return true;
        waiting_ = true;
        waitUntil_ = now + step.seconds;
        return false;
      }
      // A wait due at 2.5 also ends at 2.4999995, which lies within the slack.
      return now + kSlack >= waitUntil_;
    case PlayStep::Kind::WaitLog:
      if (!waiting_) {
        waiting_ = true;
        // Drops a match left over from an earlier log wait.
        lineSeen_ = false;
        waitFrame_ = frame + static_cast<std::uint64_t>(step.frames);
        waitUntil_ = now + step.seconds;
        return false;
      }
      // Tested before the limit, so a line that arrived just in time still counts.
      if (lineSeen_) return true;
      // A frame limit above 0 decides alone, otherwise the seconds do. With 600 frames, a wait
      // begun in frame 100 fails in 700.
      if (step.frames > 0 ? frame >= waitFrame_ : now + kSlack >= waitUntil_) {
        std::string limit = step.frames > 0 ? std::to_string(step.frames) + " frames"
                                            : ExactFloat(static_cast<float>(step.seconds)) + " seconds";
        Fail(step, "no log line containing \"" + step.text + "\" within " + limit);
      }
      return false;
    case PlayStep::Kind::Expect: {
      bool found = false;
      for (auto& line : sinceExpect_) found = found || line.find(step.text) != std::string::npos;
      // Cleared whether or not the text was found: if lines A and B are both written before an
      // expect for A, an expect for B right after it fails.
      sinceExpect_.clear();
      if (!found) Fail(step, "no log line containing \"" + step.text + "\" was written since the previous expect");
      return found;
    }
    case PlayStep::Kind::Dump: {
      std::string error;
      if (!SceneDump::Write(Engine::Current(), step.text, error)) {
        Fail(step, error);
        return false;
      }
      return true;
    }
    case PlayStep::Kind::Screenshot:
      if (RenderSystem* render = Engine::Current().GetSystem<RenderSystem>(); render && render->Ready())
        render->TakeScreenshot(step.text);
      else
        Log::Info("Screenshot " + step.text + " skipped: no window");
      return true;
    case PlayStep::Kind::Background:
      Scenes::System().NotifyFocusLost();
      return true;
    case PlayStep::Kind::Quit:
      // Stops Step's loop, so later steps do not run.
      quit_ = true;
      Engine::Current().Quit();
      return true;
  }
  return true;
}

bool PlayScriptSystem::RunUi(const PlayStep& step) {
  Input& input = Input::Live();
  // Comes before the lookup, because the press may have made the control disappear.
  if (uiActed_) {
    // The frame after the press: the mouse button goes up (a tap's finger lifted by itself).
    uiActed_ = false;
    if (step.kind == PlayStep::Kind::Click) input.ReleaseKey(KeyCode::Mouse0);
    return true;
  }
  if (!waiting_) {
    waiting_ = true;
    // If the first search is in shown frame 40, the step searches again each frame and fails in
    // 45.
    waitFrame_ = Engine::Current().ShownFrames() + kUiSettleFrames;
  }
  UiTarget target = UiTarget::Find(step.text, step.byLabel);
  if (!target.control) {
    if (Engine::Current().ShownFrames() >= waitFrame_) Fail(step, target.why);
    return false;
  }
  switch (step.kind) {
    case PlayStep::Kind::Click:
      // The pointer moves first so that the press lands on the control.
      input.MovePointer(target.point);
      input.PressKey(KeyCode::Mouse0);
      uiActed_ = true;
      return false;
    case PlayStep::Kind::Tap:
      input.Tap(target.point);
      uiActed_ = true;
      return false;
    // Run sends only Click, Tap and Slider here, so this is Slider, which needs no second frame.
    default: {
      auto* slider = dynamic_cast<Slider*>(target.control);
      if (!slider) {
        Fail(step, "'" + target.control->GetNode().Path() + "' is not a slider");
        return false;
      }
      // A value outside the range fails instead of being clamped; both ends are allowed.
      if (step.x < slider->MinValue() || step.x > slider->MaxValue()) {
        Fail(step, "the value " + ExactFloat(step.x) + " is outside the slider's range " +
                       ExactFloat(slider->MinValue()) + " to " + ExactFloat(slider->MaxValue()));
        return false;
      }
      slider->SetValue(step.x);
      return true;
    }
  }
}

}  // namespace rr
