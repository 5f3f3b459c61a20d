#pragma once
// The PLAY button of the small menu that stands in for the garage: it loads the scene of the
// current wave (the selected wave, never beyond the unlock frontier), at once on its first frame
// or when its "Play" operation is called by a button (at once as well with --autostart or
// --autopilot). An optional label shows the wave and the coin balance.
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/TypeBuilder.h"

namespace rr {

class TextLabel;

class CurrentWaveStarter : public Component {
  RR_TYPE(CurrentWaveStarter)
 public:
  bool loadOnFirstFrame = true;  ///< false: wait for Play (a menu button)
  Handle<TextLabel> info;        ///< shows "Wave N" and the coins; optional

  void FirstFrame() override;
  /// Loads the current wave's level.
  void Play();
};

}  // namespace rr
