#pragma once
// The phone settings of the graphics page: render scale (the 3D scene drawn at a share of the
// screen resolution and upscaled), frame cap, camera shake strength and HUD scale. Each list
// applies its choice the moment it changes and stores it under its own key (StoredOptions).
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/TypeBuilder.h"

namespace rr {

class DropDown;

/// Render scale, frame cap, camera shake and HUD scale lists.
class DisplayOptionsMenu : public Component {
  RR_TYPE(DisplayOptionsMenu)
 public:
  Handle<DropDown> renderScale;  ///< shares of the screen resolution
  Handle<DropDown> frameCap;     ///< frames per second at most
  Handle<DropDown> cameraShake;  ///< shake strength
  Handle<DropDown> hudScale;     ///< HUD size
  std::vector<float> renderScales{0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f};  ///< offered render scales
  std::vector<int> frameCaps{30, 60, 0};                                ///< offered caps; 0 unlimited
  std::vector<float> shakeLevels{0.0f, 0.5f, 1.0f};                     ///< off, half, full
  std::vector<float> hudScales{0.8f, 0.9f, 1.0f, 1.1f};                ///< offered HUD scales (beyond 110% the HUD's corners meet on small screens)

  /// Applies and stores the render scale of list entry `index`.
  void SetRenderScale(int index);
  /// Applies and stores the frame cap of list entry `index`.
  void SetFrameCap(int index);
  /// Applies and stores the camera shake of list entry `index`.
  void SetCameraShake(int index);
  /// Applies and stores the HUD scale of list entry `index`.
  void SetHudScale(int index);

  /// "75%".
  static std::string PercentText(float share);
  /// "30 fps", or "Unlimited" for 0.
  static std::string FrameCapText(int framesPerSecond);
  /// "Off", "Half", "Full" (other strengths as a percentage).
  static std::string ShakeText(float strength);

  void Created() override;
  void Enabled() override;

 private:
  void Show();
};

}  // namespace rr
