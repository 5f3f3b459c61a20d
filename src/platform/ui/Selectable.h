#pragma once
// The shared part of the controls (button, slider, toggle, drop-down): interactable state and the
// tint for normal, pointer over, pressed and disabled.
#include "platform/ui/Widget.h"

namespace rr {

/// Tints multiplied with a control's colour by state.
struct ColorBlock {
  glm::vec4 normal{1.0f};                          ///< idle
  glm::vec4 highlighted{0.92f, 0.92f, 0.92f, 1.0f};  ///< pointer over it
  glm::vec4 pressed{0.75f, 0.75f, 0.75f, 1.0f};    ///< held down
  glm::vec4 disabled{0.75f, 0.75f, 0.75f, 0.5f};   ///< not interactable
};

/// A control the pointer can work.
class Selectable : public Widget {
 public:
  bool interactable = true;   ///< false: ignores the pointer and shows the disabled tint
  ColorBlock colors;          ///< state tints

  /// True if this control and every canvas group above it (as last drawn) allow input.
  bool IsInteractable() const { return interactable && groupAllows_; }
  /// True while a pointer is over it.
  bool IsHovered() const { return hovered_; }
  /// True while a pointer holds it down.
  bool IsPressed() const { return pressed_; }
  /// The tint for the current state.
  glm::vec4 StateTint() const;

  bool CatchesPointer() const override { return true; }
  bool TakesPress() const override { return true; }
  void PointerEnter() override { hovered_ = true; }
  void PointerExit() override { hovered_ = false; }
  void PointerDown(glm::vec2, int) override { pressed_ = IsInteractable(); }
  void PointerUp() override { pressed_ = false; }

 protected:
  /// Records what the groups above allow; every control's Draw calls it first.
  void NoteGroups(const UiDrawContext& context) { groupAllows_ = context.interactable; }

 private:
  bool hovered_ = false;
  bool pressed_ = false;
  bool groupAllows_ = true;
};

}  // namespace rr
