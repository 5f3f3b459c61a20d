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
  const Input& input = Input::Main();
  frames_ = Time::FrameCount();
  // Written in the order the player replays them: keys, controllers, pointer, touches. Within
  // a frame only the final state and the edges count, so this order loses nothing.
  for (int code = 1; code <= kMaxKeyCode; ++code) {
    // Raw: a replay must press what the player pressed, also while an overlay or a wait holds it.
    const bool held = input.RawKey(code), wasHeld = last_.held[code];
    const bool down = input.RawKeyDown(code), up = input.RawKeyUp(code);
    const std::string key = KeyCodeLabel(code);
    if (wasHeld && (!held || (held && up))) Line("release " + key);
    if (!wasHeld && (held || down)) Line("press " + key);
    if (!wasHeld && !held && down) Line("release " + key);  // pressed and let go in one frame
    if (wasHeld && held && up) Line("press " + key);        // let go and pressed again
    last_.held[code] = held;
  }
  for (int j = 1; j <= kJoysticks; ++j) {
    for (int a = 0; a < static_cast<int>(GamepadAxis::Count); ++a) {
      const float value = input.GamepadAxisValue(static_cast<GamepadAxis>(a), j);
      float& was = last_.axes[j - 1][a];
      if (value == was) continue;
      Line(std::string("axis ") + GamepadAxisName(static_cast<GamepadAxis>(a)) + " " + ExactFloat(value) + " " +
           std::to_string(j));
      was = value;
    }
  }
  if (input.MousePresent() && (!last_.pointerSeen || input.MousePosition() != last_.pointer)) {
    Line("pointer " + Pixels(input.MousePosition()));
    last_.pointer = input.MousePosition();
    last_.pointerSeen = true;
  }
  if (input.MouseWheel() != 0.0f) Line("scroll " + ExactFloat(input.MouseWheel()));
  for (const Touch& t : input.Touches()) {
    const std::string id = std::to_string(t.id);
    if (t.beganThisFrame) Line("touch down " + id + " " + Pixels(t.position));
    else if (t.phase == TouchPhase::Moved) Line("touch move " + id + " " + Pixels(t.position));
    if (t.phase == TouchPhase::Ended) Line("touch up " + id);
  }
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
