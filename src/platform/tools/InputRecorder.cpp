/*
 * Compares the input with the last snapshot on each poll and writes one script line per change.
 * Line puts the needed wait in front, and RunEnded adds the final wait and quit, after which polls
 * write nothing.
 */
#include "platform/tools/InputRecorder.h"

#include "platform/engine/Time.h"
#include "platform/input/KeyCode.h"
#include "platform/tools/PlayScript.h"

namespace rr {
namespace {

std::string Pixels(glm::vec2 p) { return ExactFloat(p.x) + " " + ExactFloat(p.y); }

}  // namespace

InputRecorder::InputRecorder(const std::string& path, const std::vector<std::string>& header)
    : out_(path, std::ios::binary | std::ios::trunc) {
  for (auto& h : header) out_ << "# " << h << "\n";
  out_.flush();
}

InputRecorder::~InputRecorder() { RunEnded(); }

// Only the first step of a frame writes a wait. Counting starts at frame 1, so a first step in
// frame 5 is preceded by "wait 4".
void InputRecorder::Line(const std::string& text) {
  const std::uint64_t frame = Time::FrameCount();
  if (frame > lastFrame_) {
    out_ << "wait " << (frame - lastFrame_) << "\n";
    lastFrame_ = frame;
  }
  out_ << text << "\n";
}

void InputRecorder::PollInput() {
  if (ended_) return;
  // Noted even without changes, so the last wait covers an idle end: last step in frame 5, last
  // poll in frame 20, "wait 15".
  frames_ = Time::FrameCount();
  changes_.clear();
  CollectInputChanges(Input::Main(), last_, changes_);
  using Kind = InputChange::Kind;
  for (const InputChange& c : changes_) {
    const std::string id = std::to_string(c.code);
    switch (c.kind) {
      case Kind::Press: Line("press " + KeyCodeLabel(c.code)); break;
      case Kind::Release: Line("release " + KeyCodeLabel(c.code)); break;
      case Kind::Axis:
        Line(std::string("axis ") + GamepadAxisName(static_cast<GamepadAxis>(c.axis)) + " " + ExactFloat(c.value.x) +
             " " + id);
        break;
      case Kind::Pointer: Line("pointer " + Pixels(c.value)); break;
      case Kind::Scroll: Line("scroll " + ExactFloat(c.value.x)); break;
      case Kind::TouchDown: Line("touch down " + id + " " + Pixels(c.value)); break;
      case Kind::TouchMove: Line("touch move " + id + " " + Pixels(c.value)); break;
      case Kind::TouchUp: Line("touch up " + id); break;
    }
  }
  // Flushing here keeps the steps so far if the process ends abruptly.
  out_.flush();
}

void InputRecorder::RunEnded() {
  if (ended_) return;
  ended_ = true;
  if (frames_ > lastFrame_) out_ << "wait " << (frames_ - lastFrame_) << "\n";
  out_ << "quit\n";
  out_.close();
}

}  // namespace rr
