#pragma once
// Finds the UI control a play script names, as the player would find it: a control on the node
// at a path (or on the nearest parent of it), or the one whose text label reads so, and checks
// that the player could work it now: shown, drawn in the last frame, not covered by another
// control at its centre, interactable.
#include <string>

#include <glm/glm.hpp>

namespace rr {

class Selectable;

/// A control a script can click, tap or set.
struct UiTarget {
  Selectable* control = nullptr;  ///< null when not found or not workable (see `why`)
  glm::vec2 point{0.0f};          ///< its centre, in the pixels the pointer uses
  std::string why;                ///< what stops the player from working it ("" when found)

  /// Looks the control up; `byLabel`: `name` is a label's text, else a node path.
  static UiTarget Find(const std::string& name, bool byLabel);
};

}  // namespace rr
