#pragma once
// The one place the game reads its pause key: the key bound to the "Pause" action (Escape by
// default), Escape whatever the binding (a phone's Back button arrives as Escape), or a
// controller's Start button. While a controls page shows its rebinding buttons the keyboard keys
// are the page's. Everything that pauses on a key asks here.

namespace rr {

/// The pause key.
class PauseKey {
 public:
  /// True in the frame the pause key went down.
  static bool WentDown();
};

}  // namespace rr
