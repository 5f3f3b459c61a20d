#pragma once
// The music and effects levels: two sliders on the mixer's parameters "musicVolume" and
// "sfxVolume" (decibels; the sliders pass their values unchanged). The levels are restored when
// the component is enabled and stored, then saved, when it is disabled (the sound page closes or
// the scene is left). The game has one mixer, so no mixer is authored here.
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/TypeBuilder.h"

namespace rr {

class Slider;

/// Music and effects volume sliders.
class AudioManager : public Component {
  RR_TYPE(AudioManager)
 public:
  Handle<Slider> musicSlider;  ///< the music level
  Handle<Slider> sfxSlider;    ///< the effects level

  /// Sets the mixer parameter "musicVolume".
  void SetMusicVolume(float volume);
  /// Sets the mixer parameter "sfxVolume".
  void SetSfxVolume(float volume);

  void Enabled() override;
  void FirstFrame() override;
  void Disabled() override;
};

}  // namespace rr
