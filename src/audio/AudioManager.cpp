/*
 * Carries two volume levels between preferences, sliders and mixer, using the same names for the
 * stored keys and the mixer parameters. Enabling sets only the sliders, the first frame sets the
 * mixer, and disabling writes the mixer's levels back.
 */
#include "audio/AudioManager.h"

#include "platform/audio/Mixer.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Slider.h"

namespace rr {

void AudioManager::Describe(TypeBuilder<AudioManager>& t) {
  t.Field("musicSlider", &AudioManager::musicSlider)
      .Field("sfxSlider", &AudioManager::sfxSlider)
      .Operation("SetMusicVolume", &AudioManager::SetMusicVolume)
      .Operation("SetSfxVolume", &AudioManager::SetSfxVolume);
}
RR_REGISTER(AudioManager)

void AudioManager::Enabled() {
  // Set without notifying, so that restoring a slider does not count as a change by the player.
  if (Slider* s = musicSlider.Get()) s->SetValueWithoutNotify(Prefs::GetFloat("musicVolume", 0.0f));
  if (Slider* s = sfxSlider.Get()) s->SetValueWithoutNotify(Prefs::GetFloat("sfxVolume", 0.0f));
}

void AudioManager::FirstFrame() {
  Mixer::SetParameter("musicVolume", Prefs::GetFloat("musicVolume", 0.0f));
  Mixer::SetParameter("sfxVolume", Prefs::GetFloat("sfxVolume", 0.0f));
}

void AudioManager::SetMusicVolume(float volume) { Mixer::SetParameter("musicVolume", volume); }

void AudioManager::SetSfxVolume(float volume) { Mixer::SetParameter("sfxVolume", volume); }

void AudioManager::Disabled() {
  // Read from the mixer, not the sliders, so an unset slider handle does not matter; a missing
  // parameter is stored as 0.
  Prefs::SetFloat("musicVolume", Mixer::GetParameter("musicVolume").value_or(0.0f));
  Prefs::SetFloat("sfxVolume", Mixer::GetParameter("sfxVolume").value_or(0.0f));
  Prefs::Save();
}

}  // namespace rr
