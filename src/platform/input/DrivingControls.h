#pragma once
// The player's driving input for the vehicle package: keyboard (arrows and WASD, space for the
// handbrake), game controller and the on-screen touch buttons, combined. The keys and controller
// axes come from the named inputs "Horizontal" (steer), "Vertical" (up: throttle, down: brake),
// "Throttle", "Brake" (controller triggers) and "Handbrake" of content/input/axes.json.
#include "platform/input/Input.h"
#include "platform/engine/Rect.h"

#include <glm/glm.hpp>

#include <functional>

namespace rr {

/// What the driver asks of the vehicle this frame.
struct DrivingInput {
  float steer = 0.0f;      ///< -1 full left to 1 full right
  float throttle = 0.0f;   ///< 0 to 1
  float brake = 0.0f;      ///< 0 to 1 (the vehicle reverses on it when stopped)
  bool handbrake = false;  ///< held
};

/// The on-screen driving buttons.
enum class TouchDrivingButton { SteerLeft, SteerRight, Brake, Throttle, Count };

/// Combines every driving input; the touch buttons count only while they are shown.
class DrivingControls {
 public:
  /// The game's driving controls.
  static DrivingControls& Main();

  /// Shows the touch buttons (touch screens, or `--touch`); a first touch shows them as well.
  void SetTouchShown(bool shown) { touchShown_ = shown; }
  /// True while the touch buttons are shown.
  bool TouchShown() const { return touchShown_; }

  /// This frame's driving input.
  DrivingInput Read(const Input& input) const;
  /// True while the touch buttons are shown and something drives with them: read within the
  /// last few drawn frames (menus and the pause screen, where nothing reads, hide them).
  bool TouchButtonsInUse() const { return touchShown_ && framesSinceRead_ < kFramesShownAfterRead; }
  /// Called once per drawn frame by whoever draws the buttons.
  void FrameDrawn() { if (framesSinceRead_ < kFramesShownAfterRead) ++framesSinceRead_; }
  /// Where a touch button is on the current screen, in pixels (layout from the input configuration).
  Rect TouchButtonRect(const Input& input, TouchDrivingButton button) const;
  /// True while a finger (or, with the buttons shown, the left mouse button) holds the button.
  bool TouchButtonHeld(const Input& input, TouchDrivingButton button) const;
  /// Steering from a finger on the steering buttons, -1 to 1 by its place across the pair.
  float TouchSteer(const Input& input) const;

 private:
  static constexpr int kFramesShownAfterRead = 30;  // bridges frames without a physics step
  mutable bool touchShown_ = false;  // a first touch shows the buttons, even from a query
  mutable int framesSinceRead_ = kFramesShownAfterRead;
};

/// The driving input of the game's window: DrivingControls::Main().Read(Input::Main()).
DrivingInput ReadDrivingInput();

/// Where instant replays tap the player's driving input, whoever gave it (the controls or a bot):
/// the tap gets what the vehicle would take and returns what it takes. Empty: no tap.
void SetPlayerDrivingTap(std::function<DrivingInput(const DrivingInput&)> tap);
/// The player's driving input through the tap.
DrivingInput TapPlayerDriving(const DrivingInput& asked);

}  // namespace rr
