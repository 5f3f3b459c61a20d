#pragma once
// A frame's input as the changes a player made: keys pressed and released, controller axes
// moved, the mouse moved or scrolled, fingers down, moved and up. Recordings keep these (as play
// script lines, or compactly for instant replays) and make them again through Input's injection,
// in the order listed here, so that the replayed frame reads as the recorded one did.
#include <array>
#include <bitset>
#include <vector>

#include <glm/glm.hpp>

#include "platform/input/Input.h"

namespace rr {

/// What the changes of the next frame are measured against: the held keys, the controller axes
/// and the pointer at the end of the frame before.
struct InputSnapshot {
  std::bitset<kMaxKeyCode + 1> held;                                                        ///< keys held
  std::array<std::array<float, static_cast<int>(GamepadAxis::Count)>, kJoysticks> axes{};   ///< by joystick 1..8
  glm::vec2 pointer{0.0f};   ///< the mouse, once seen
  bool pointerSeen = false;  ///< a real mouse was there
};

/// One change.
struct InputChange {
  /// What changed.
  enum class Kind { Press, Release, Axis, Pointer, Scroll, TouchDown, TouchMove, TouchUp };
  Kind kind = Kind::Press;  ///< what changed
  int code = 0;             ///< Press, Release: key code; Axis: joystick 1..8; touches: finger id
  int axis = 0;             ///< Axis: the GamepadAxis
  glm::vec2 value{0.0f};    ///< Axis, Scroll: x; Pointer, TouchDown, TouchMove: the position
};

/// The snapshot of an input as it stands (a recording's start).
InputSnapshot SnapshotOf(const Input& input);
/// Appends this frame's changes of `input` since `last` and brings `last` up to this frame. The
/// keys are read raw: a replay presses what the player pressed, also while an overlay holds them.
void CollectInputChanges(const Input& input, InputSnapshot& last, std::vector<InputChange>& out);
/// Makes a change again on an input, through its injection.
void ApplyInputChange(Input& input, const InputChange& change);

}  // namespace rr
