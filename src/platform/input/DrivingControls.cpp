/*
 * Merges named inputs, on-screen buttons and the left mouse button into one DrivingInput per call
 * of Read. The named axes are taken first, then a nonzero touch steer or a held touch pedal
 * replaces the matching value, and clamping comes last. Button rectangles are worked out from the
 * configuration and screen size on each query. The tap at the end is separate state that Read does
 * not apply.
 */
#include "platform/input/DrivingControls.h"

#include <algorithm>

namespace rr {
namespace {

const TouchButtonLayout& Layout(const TouchDrivingConfig& config, TouchDrivingButton button) {
  switch (button) {
    case TouchDrivingButton::SteerLeft: return config.steerLeft;
    case TouchDrivingButton::SteerRight: return config.steerRight;
    case TouchDrivingButton::Brake: return config.brake;
    default: return config.throttle;
  }
}

// The HasInput test keeps an optional input from being logged as an error, which GetAxis does for
// an unknown name.
float AxisIfSet(const Input& input, const char* name) {
  return input.HasInput(name) ? input.GetAxis(name) : 0.0f;
}

}  // namespace

DrivingControls& DrivingControls::Main() {
  static DrivingControls controls;
  return controls;
}

Rect DrivingControls::TouchButtonRect(const Input& input, TouchDrivingButton button) const {
  const TouchDrivingConfig& config = input.Config().touchDriving;
  const TouchButtonLayout& layout = Layout(config, button);
  const glm::vec2 screen(input.ScreenSize());
  // Offsets and sizes scale with screen height alone: with a reference height of 1080, a screen
  // 2160 high doubles them. The anchor is a fraction of the screen and needs no scale.
  const float scale = screen.y / config.referenceHeight;
  Rect rect;
  rect.min = layout.anchor * screen + layout.offset * scale;
  rect.max = rect.min + layout.size * scale;
  return rect;
}

bool DrivingControls::TouchButtonHeld(const Input& input, TouchDrivingButton button) const {
  const Rect rect = TouchButtonRect(input, button);
  for (const Touch& touch : input.Touches())
    if (touch.phase != TouchPhase::Ended && rect.Contains(touch.position)) return touchShown_;
  return touchShown_ && input.GetKey(KeyCode::Mouse0) && rect.Contains(input.MousePosition());
}

// The two steering buttons work as one pad: the finger's place across them steers by degrees,
// full lock at their outer edges, straight between them.
float DrivingControls::TouchSteer(const Input& input) const {
  if (!touchShown_) return 0.0f;
  const Rect left = TouchButtonRect(input, TouchDrivingButton::SteerLeft);
  const Rect right = TouchButtonRect(input, TouchDrivingButton::SteerRight);
  const float centre = (left.max.x + right.min.x) * 0.5f;
  // For a pair spanning x 100 to 500, reach is 160, so with its centre at 300 full lock comes at
  // 140 and 460. The floor of 1 prevents division by zero.
  const float reach = std::max(1.0f, (right.max.x - left.min.x) * 0.5f * 0.8f);  // full lock short of the edge
  auto steerAt = [&](glm::vec2 p) -> float {
    if (!left.Contains(p) && !right.Contains(p)) return 0.0f;
    const float s = std::clamp((p.x - centre) / reach, -1.0f, 1.0f);
    // A small dead band around the centre: with a reach of 160, 10 pixels off gives 0.0625 and
    // steers straight.
    return std::abs(s) < 0.08f ? 0.0f : s;
  };
  // A finger that steers 0, such as one on a pedal, is passed over so that another can steer.
  for (const Touch& touch : input.Touches())
    if (touch.phase != TouchPhase::Ended)
      if (const float s = steerAt(touch.position); s != 0.0f) return s;
  return input.GetKey(KeyCode::Mouse0) ? steerAt(input.MousePosition()) : 0.0f;
}

DrivingInput DrivingControls::Read(const Input& input) const {
  if (!touchShown_ && !input.Touches().empty()) {
    // A phone shows its buttons from the first touch on, whatever the command line said.
    touchShown_ = true;
  }
  // Restarts the count of drawn frames that TouchButtonsInUse checks.
  framesSinceRead_ = 0;
  DrivingInput d;
  const float vertical = AxisIfSet(input, "Vertical");
  d.steer = AxisIfSet(input, "Horizontal");
  // Vertical is split by sign: -0.6 gives throttle 0 and brake 0.6.
  d.throttle = std::max({vertical, AxisIfSet(input, "Throttle"), 0.0f});
  d.brake = std::max({-vertical, AxisIfSet(input, "Brake"), 0.0f});
  d.handbrake = input.HasInput("Handbrake") && input.GetButton("Handbrake");
  if (const float touchSteer = TouchSteer(input); touchSteer != 0.0f) d.steer = touchSteer;
  if (TouchButtonHeld(input, TouchDrivingButton::Throttle)) d.throttle = 1.0f;
  if (TouchButtonHeld(input, TouchDrivingButton::Brake)) d.brake = 1.0f;
  d.steer = std::clamp(d.steer, -1.0f, 1.0f);
  d.throttle = std::clamp(d.throttle, 0.0f, 1.0f);
  d.brake = std::clamp(d.brake, 0.0f, 1.0f);
  return d;
}

DrivingInput ReadDrivingInput() { return DrivingControls::Main().Read(Input::Main()); }

namespace {
std::function<DrivingInput(const DrivingInput&)>& DrivingTap() {
  static std::function<DrivingInput(const DrivingInput&)> tap;
  return tap;
}
}  // namespace

void SetPlayerDrivingTap(std::function<DrivingInput(const DrivingInput&)> tap) { DrivingTap() = std::move(tap); }

// Calling an empty std::function throws, so without a tap the input passes through as asked.
DrivingInput TapPlayerDriving(const DrivingInput& asked) { return DrivingTap() ? DrivingTap()(asked) : asked; }

}  // namespace rr
