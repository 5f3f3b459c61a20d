#pragma once
// The screen the game shows on, for the game's settings menus: its size, the resolutions it
// offers, full-screen mode and the frame cap. In the window it forwards to the Window the app
// attached; headless (tests, bots) it keeps the values it is given, so menus work the same.
#include "platform/app/Window.h"

#include <vector>

namespace rr {

/// Process-wide screen settings.
class Screen {
 public:
  /// Makes the window the screen (null goes back to the headless screen).
  static void Attach(Window* window);
  /// True while a window is attached.
  static bool HasWindow();
  /// Sets the headless screen: its current size and the resolutions it offers.
  static void SetHeadless(Resolution current, std::vector<Resolution> offered);

  /// The resolutions on offer, smallest first.
  static std::vector<Resolution> Resolutions();
  /// The current width and height in pixels.
  static Resolution Current();
  /// True in full-screen mode.
  static bool FullScreen();
  /// Switches to a resolution, full-screen or windowed. A size that is not on offer takes the
  /// nearest one that is, with one information line. False if the window refused.
  static bool SetResolution(int width, int height, bool fullScreen);

  /// Frames per second the main loop waits for at most; 0 runs unlimited.
  static int FrameCap();
  /// Sets the frame cap: 0 unlimited, otherwise 10 to 240 frames per second.
  static void SetFrameCap(int framesPerSecond);
};

/// The resolution of the list nearest to the wanted one (by pixel count, then by shape); the
/// wanted one itself when the list is empty.
Resolution NearestResolution(const std::vector<Resolution>& offered, Resolution wanted);

}  // namespace rr
