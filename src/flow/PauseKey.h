#pragma once
// The one place the game reads its pause key: Escape (a phone's Back button arrives as Escape)
// or a controller's Start button. Everything that pauses on a key asks here, so the key can
// become a bound action without touching the screens that use it.

namespace rr {

/// The pause key.
class PauseKey {
 public:
  /// True in the frame the pause key went down.
  static bool WentDown();
};

}  // namespace rr
