#pragma once
// Keyboard and gamepad use of an options panel. Up and down (arrows, W/S, the left stick) move a
// focus mark through the panel's controls in reading order; left and right step the focused
// slider, drop-down or toggle; Submit (Enter, gamepad A) presses the focused button, flips a
// toggle and steps a drop-down on. Page Up/Down and the gamepad's shoulder buttons switch the pages
// (not letters, which the controls page may be binding). Cancel (Escape, gamepad B) closes an open
// drop-down list.
// The focused button (the open page's tab while nothing else has the focus) is the one Submit
// presses, rather than a default button hidden under the panel.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Node.h"
#include "platform/engine/TypeBuilder.h"

namespace rr {

class OptionsPages;
class Selectable;

/// Focus and value keys for an options panel.
class OptionsNavigator : public Component {
  RR_TYPE(OptionsNavigator)
 public:
  Handle<OptionsPages> pages;        ///< optional: the tabs and their pages
  std::vector<Handle<Node>> areas;   ///< whose controls take the focus (the shown page is added)
  Handle<Node> focusMark;            ///< drawn at the left of the focused control

  /// Moves the focus by `steps` controls (negative: up).
  void MoveFocus(int steps);
  /// Steps the focused control's value by `direction` (-1 or 1).
  void StepValue(int direction);
  /// Presses the focused control.
  void Submit();
  /// The focused control, or null.
  Selectable* Focused() const;

  void EveryFrame() override;
  void Disabled() override;

 private:
  std::vector<Selectable*> Controls() const;
  void Focus(Selectable* control);
  Handle<Component> focused;
  Handle<Component> defaultButton;  // the tab Submit presses while nothing has the focus
  bool focusedWasDefault = false;
  float lastVertical = 0.0f;
};

}  // namespace rr
