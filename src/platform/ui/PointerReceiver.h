#pragma once
// Pointer notifications for any component on a UI node (a hover sound, a click sound): derive a
// component from PointerReceiver as well and override what it needs.
namespace rr {

/// Receives the pointer notifications of the UI node its component sits on.
class PointerReceiver {
 public:
  virtual ~PointerReceiver() = default;
  /// The pointer came over this node or one below it.
  virtual void PointerEntered() {}
  /// The pointer left it.
  virtual void PointerExited() {}
  /// The node (or the control on it) was pressed and released on.
  virtual void PointerClicked() {}
};

}  // namespace rr
