#pragma once
// The mouse cursor of the game's window: shown or hidden, locked to the window or free. The
// state is kept even with no window (headless runs, tests), and applied to the window when there
// is one.

namespace rr {

/// The mouse cursor.
class Cursor {
 public:
  /// Locks the cursor to the window with relative motion (true) or frees it (false).
  static void SetLocked(bool locked);
  /// True while the cursor is locked.
  static bool Locked();
  /// Shows or hides the cursor.
  static void SetVisible(bool visible);
  /// True while the cursor is shown.
  static bool Visible();
};

}  // namespace rr
