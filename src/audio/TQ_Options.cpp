/*
 * Connects the options panel to the quality settings, the listener volume and the stored
 * preferences. Enabling shows the current state without changing it, while the two operations
 * apply a choice, store it and then raise the shared event.
 */
#include "audio/TQ_Options.h"

#include "core/TQ_Settings.h"
#include "platform/audio/AudioListener.h"
#include "platform/engine/Node.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/QualitySettings.h"
#include "platform/ui/ImageWidget.h"
#include "platform/ui/Slider.h"
#include "settings/StoredOptions.h"

namespace rr {

void TQ_Options::Describe(TypeBuilder<TQ_Options>& t) {
  t.Field("low", &TQ_Options::low)
      .Field("med", &TQ_Options::med)
      .Field("high", &TQ_Options::high)
      .Field("onColor", &TQ_Options::onColor)
      .Field("offColor", &TQ_Options::offColor)
      .Field("masterVolume", &TQ_Options::masterVolume)
      .Operation("SetMasterVolume", &TQ_Options::SetMasterVolume)
      .Operation("SetQuality", &TQ_Options::SetQuality);
}
RR_REGISTER(TQ_Options)

void TQ_Options::Highlight(ImageWidget* chosen) {
  // All toggles are switched off first, so at most one is left lit; a null choice leaves none.
  for (ImageWidget* toggle : {low.Get(), high.Get(), med.Get()})
    if (toggle) toggle->color = offColor;
  if (chosen) chosen->color = onColor;
}

void TQ_Options::FirstFrame() { AudioListener::SetVolume(Prefs::GetFloat("MasterVolume", 1.0f)); }

void TQ_Options::Enabled() {
  // Levels 0 to 5 in threes: low, medium, high, then the same again; others leave the colours.
  const int level = QualitySettings::Shared().Level();
  if (level >= 0 && level <= 5) {
    // Level 4, for example, gives 4 % 3 = 1 and lights the medium toggle.
    Handle<ImageWidget>* byLevel[] = {&low, &med, &high};
    Highlight(byLevel[level % 3]->Get());
  }
  // No notification, or opening the panel would run SetMasterVolume and raise the change event.
  if (Slider* s = masterVolume.Get()) s->SetValueWithoutNotify(Prefs::GetFloat("MasterVolume", 1.0f));
}

void TQ_Options::SetMasterVolume(Slider* slider) {
  if (!slider) return;
  Prefs::SetFloat("MasterVolume", slider->Value());
  AudioListener::SetVolume(Prefs::GetFloat("MasterVolume", 1.0f));
  OnOptionsChanged.Raise();
}

void TQ_Options::SetQuality(ImageWidget* toggle) {
  Highlight(toggle);
  if (toggle) {
    const QualityOptions& levels = TQ_Settings::OrDefaults().mobileQualityOptions;
    const std::string& name = toggle->GetNode().Name();
    // Any other node name gives -1, which leaves the level alone although the toggle is already
    // highlighted.
    int level = name == "Low" ? levels.lowIndex : name == "Medium" ? levels.medIndex : name == "High" ? levels.highIndex : -1;
    if (level >= 0 && QualitySettings::Shared().SetLevel(level)) StoredOptions::StoreQualityLevel();
  }
  // Raised even when the toggle is null or the level was not accepted.
  OnOptionsChanged.Raise();
}

}  // namespace rr
