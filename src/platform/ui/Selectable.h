#pragma once
// The shared part of the controls (button, slider, toggle, drop-down): interactable state and the
// tint for normal, pointer over, pressed and disabled.
#include "platform/engine/TypeBuilder.h"
#include "platform/ui/UiEvent.h"
#include "platform/ui/UiFieldTraits.h"
#include "platform/ui/Widget.h"

namespace rr {

/// Tints multiplied with a control's colour by state.
struct ColorBlock {
  RR_RECORD(ColorBlock)
  glm::vec4 normal{1.0f};                            ///< idle
  glm::vec4 highlighted{0.92f, 0.92f, 0.92f, 1.0f};  ///< pointer over it
  glm::vec4 pressed{0.75f, 0.75f, 0.75f, 1.0f};      ///< held down
  glm::vec4 disabled{0.75f, 0.75f, 0.75f, 0.5f};     ///< not interactable
};

/// A control the pointer can work.
class Selectable : public Widget {
 public:
  bool interactable = true;   ///< false: ignores the pointer and shows the disabled tint
  ColorBlock colors;          ///< state tints

  /// True if this control and every canvas group above it (as last drawn) allow input.
  bool IsInteractable() const { return interactable && groupAllows_; }
  /// Sets the interactable switch (a named operation for content).
  void SetInteractable(bool on) { interactable = on; }
  /// True while a pointer is over it.
  bool IsHovered() const { return hovered_ > 0; }
  /// True while a pointer holds it down.
  bool IsPressed() const { return pressed_; }
  /// The tint for the current state.
  glm::vec4 StateTint() const;

  bool TakesPress() const override { return true; }
  void PointerEntered() override { ++hovered_; }
  void PointerExited() override { hovered_ = hovered_ > 0 ? hovered_ - 1 : 0; }
  void PointerDown(glm::vec2, int) override { pressed_ = IsInteractable(); }
  void PointerUp() override { pressed_ = false; }
  void Disabled() override;

 protected:
  /// Records what the groups above allow; every control's Draw calls it first.
  void NoteGroups(const UiDrawContext& context) { groupAllows_ = context.interactable; }
  /// Registers the shared fields and operations on a control's type.
  template <class T>
  static void DescribeSelectable(TypeBuilder<T>& t) {
    t.Field("interactable", &T::interactable).Field("colors", &T::colors);
    t.Operation("SetInteractable", &T::SetInteractable);
    RegisterUiArgumentType<T>();
  }

 private:
  int hovered_ = 0;  // pointers over it (mouse and fingers)
  bool pressed_ = false;
  bool groupAllows_ = true;
};

}  // namespace rr
