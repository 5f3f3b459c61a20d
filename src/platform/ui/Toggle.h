#pragma once
// A toggle: a box that is on or off and flips when clicked.
#include "platform/ui/Selectable.h"

namespace rr {

/// An on/off switch; its caption is a text label on a child or sibling node.
class Toggle : public Selectable {
  RR_TYPE(Toggle)

 public:
  glm::vec4 backgroundColor{0.9f, 0.9f, 0.9f, 1.0f};  ///< the box
  glm::vec4 checkColor{0.15f, 0.55f, 0.2f, 1.0f};     ///< the mark shown while on
  UiEvent<bool> onValueChanged;                        ///< raised when on/off changes

  /// True while on.
  bool IsOn() const { return isOn_; }
  /// Switches on or off; raises the event if it changed.
  void SetIsOn(bool on);
  /// Switches without raising the event.
  void SetIsOnWithoutNotify(bool on) { isOn_ = on; }

  void Draw(UiDrawContext& context, const Rect& rect) override;
  void Click(int part) override;

 private:
  bool isOn_ = false;
};

}  // namespace rr
