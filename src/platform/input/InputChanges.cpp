/*
 * Turns one frame of an Input into a list of changes, and makes a listed change again on an Input.
 * SnapshotOf gives the starting state; CollectInputChanges then runs once a frame, compares the
 * input with the snapshot and moves the snapshot forward. A skipped frame loses its taps and wheel
 * steps, and a second call in the same frame lists them twice. ApplyInputChange handles one entry,
 * so the caller keeps the order.
 */
#include "platform/input/InputChanges.h"

namespace rr {

InputSnapshot SnapshotOf(const Input& input) {
  InputSnapshot s;
  for (int code = 1; code <= kMaxKeyCode; ++code) s.held[code] = input.RawKey(code);
  // Joysticks are asked for as 1 to 8, because 0 would give the one pushed furthest, and are
  // stored from index 0.
  for (int j = 1; j <= kJoysticks; ++j)
    for (int a = 0; a < static_cast<int>(GamepadAxis::Count); ++a)
      s.axes[j - 1][a] = input.GamepadAxisValue(static_cast<GamepadAxis>(a), j);
  s.pointerSeen = input.MousePresent();
  s.pointer = input.MousePosition();
  return s;
}

void CollectInputChanges(const Input& input, InputSnapshot& last, std::vector<InputChange>& out) {
  using Kind = InputChange::Kind;
  // Within a frame only the final state and the edges count, so this order loses nothing.
  for (int code = 1; code <= kMaxKeyCode; ++code) {
    const bool held = input.RawKey(code), wasHeld = last.held[code];
    const bool down = input.RawKeyDown(code), up = input.RawKeyUp(code);
    // Comparing held states alone would miss a tap: held and wasHeld are both false but down is
    // true, which gives Press, then Release.
    if (!held && !wasHeld && !down) continue;
    if (wasHeld && (!held || up)) out.push_back({Kind::Release, code});
    if (!wasHeld && (held || down)) out.push_back({Kind::Press, code});
    if (!wasHeld && !held && down) out.push_back({Kind::Release, code});  // pressed and let go in one frame
    if (wasHeld && held && up) out.push_back({Kind::Press, code});        // let go and pressed again
    last.held[code] = held;
  }
  for (int j = 1; j <= kJoysticks; ++j) {
    for (int a = 0; a < static_cast<int>(GamepadAxis::Count); ++a) {
      const float value = input.GamepadAxisValue(static_cast<GamepadAxis>(a), j);
      float& was = last.axes[j - 1][a];
      if (value == was) continue;
      out.push_back({Kind::Axis, j, a, {value, 0.0f}});
      was = value;
    }
  }
  if (input.MousePresent() && (!last.pointerSeen || input.MousePosition() != last.pointer)) {
    out.push_back({Kind::Pointer, 0, 0, input.MousePosition()});
    last.pointer = input.MousePosition();
    last.pointerSeen = true;
  }
  if (input.MouseWheel() != 0.0f) out.push_back({Kind::Scroll, 0, 0, {input.MouseWheel(), 0.0f}});
  // The snapshot holds no touches, as each touch carries its own phase. A tap within one frame
  // gives TouchDown and TouchUp; a stationary finger gives nothing.
  for (const Touch& t : input.Touches()) {
    if (t.beganThisFrame) out.push_back({Kind::TouchDown, t.id, 0, t.position});
    else if (t.phase == TouchPhase::Moved) out.push_back({Kind::TouchMove, t.id, 0, t.position});
    if (t.phase == TouchPhase::Ended) out.push_back({Kind::TouchUp, t.id});
  }
}

void ApplyInputChange(Input& input, const InputChange& c) {
  using Kind = InputChange::Kind;
  switch (c.kind) {
    case Kind::Press: input.PressKey(c.code); break;
    case Kind::Release: input.ReleaseKey(c.code); break;
    case Kind::Axis: input.SetGamepadAxis(static_cast<GamepadAxis>(c.axis), c.value.x, c.code); break;
    case Kind::Pointer: input.MovePointer(c.value); break;
    case Kind::Scroll: input.ScrollWheel(c.value.x); break;
    case Kind::TouchDown: input.TouchDown(c.code, c.value); break;
    case Kind::TouchMove: input.TouchMove(c.code, c.value); break;
    case Kind::TouchUp: input.TouchUp(c.code); break;
  }
}

}  // namespace rr
