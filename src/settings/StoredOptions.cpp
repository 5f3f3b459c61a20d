/*
 * Carries options between the preference store, the engine and the audio mixer. RestoreAll reads
 * everything back in a fixed order, with the quality level before the details that refine it. The
 * setters apply a value first and then, if asked, store what was actually taken on. The HUD scale
 * lives here as a value with a version number, which lets a reader notice a change by comparing
 * versions.
 */
#include "settings/StoredOptions.h"

#include <algorithm>
#include <optional>

#include "effects/StressReceiver.h"
#include "platform/app/Screen.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/Mixer.h"
#include "platform/content/Resources.h"
#include "platform/engine/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/QualitySettings.h"

namespace rr {
namespace {

float hudScale = 1.0f;
// Grows by one for each real change of hudScale.
int hudScaleVersion = 0;

// A stored shadow name that names no value keeps the engine's, and says so.
template <class E>
std::optional<E> StoredName(const char* key, std::string_view current, std::optional<E> (*fromName)(std::string_view)) {
  // The engine's current name is the default, so a missing key gives that name back and changes
  // nothing.
  std::string name = Prefs::GetString(key, current);
  std::optional<E> value = fromName(name);
  if (!value) Log::Info(std::string("Stored \"") + key + "\" '" + name + "' names none of its values; keeping " + std::string(current));
  return value;
}

}  // namespace

// Levels from 1 up become the lower bound of a forced range: 4 forces 4 to 16. 0 and negative
// levels switch filtering off.
void StoredOptions::AnisoFiltering(int level) {
  QualitySettings& q = QualitySettings::Shared();
  if (level >= 1) q.SetAnisotropic(AnisotropicMode::ForceOn, level, 16);
  else q.SetAnisotropic(AnisotropicMode::Off);
}

// Each key except "aniso" falls back to the engine's present value, so an empty store keeps what
// the quality level set up. Returns the anisotropic level as stored, for the menu to select its
// entry.
int StoredOptions::RestoreGraphicsDetails() {
  QualitySettings& q = QualitySettings::Shared();
  if (auto v = StoredName<ShadowQuality>("shadowQuality", ShadowQualityName(q.GetShadowQuality()), &ShadowQualityFromName))
    q.SetShadowQuality(*v);
  q.SetVSyncCount(Prefs::GetInt("vSync", q.VSyncCount()));
  int aliasing = Prefs::GetInt("aliasing", q.AntiAliasing());
  q.SetAntiAliasing(aliasing);
  // The setter may settle on another value, so reading it back shows whether the stored one was
  // accepted. The store itself is not corrected here.
  if (q.AntiAliasing() != aliasing)
    Log::Info("Stored \"aliasing\" " + std::to_string(aliasing) + " is not a sample count; using " + std::to_string(q.AntiAliasing()));
  int texture = Prefs::GetInt("texRes", q.TextureLimit());
  q.SetTextureLimit(texture);
  if (q.TextureLimit() != texture)
    Log::Info("Stored \"texRes\" " + std::to_string(texture) + " is not a texture level; using " + std::to_string(q.TextureLimit()));
  if (auto v = StoredName<ShadowResolution>("shadowRes", ShadowResolutionName(q.GetShadowResolution()),
                                            &ShadowResolutionFromName))
    q.SetShadowResolution(*v);
  // Without a stored level filtering is forced on at 16.
  int aniso = Prefs::GetInt("aniso", 16);
  AnisoFiltering(aniso);
  return aniso;
}

// The sample count and anisotropic level come from the caller, the rest from the engine, so new
// choices must be set there first. Prefs::Save at the end also writes out keys set before the
// call.
void StoredOptions::StoreGraphicsDetails(int aliasing, int aniso) {
  const QualitySettings& q = QualitySettings::Shared();
  Prefs::SetInt("vSync", q.VSyncCount());
  Prefs::SetInt("aliasing", aliasing);
  Prefs::SetInt("texRes", q.TextureLimit());
  Prefs::SetString("shadowRes", ShadowResolutionName(q.GetShadowResolution()));
  Prefs::SetString("shadowQuality", ShadowQualityName(q.GetShadowQuality()));
  Prefs::SetInt("aniso", aniso);
  Prefs::Save();
}

void StoredOptions::StoreQualityLevel() {
  const QualitySettings& q = QualitySettings::Shared();
  // A negative level means no preset is in force, so nothing is stored, the details included.
  if (q.Level() < 0) return;
  Prefs::SetInt(kQualityLevel, q.Level());
  // Filtering that is not forced on is stored as 0, which AnisoFiltering turns back into off.
  StoreGraphicsDetails(q.AntiAliasing(), q.Anisotropic() == AnisotropicMode::ForceOn ? q.AnisotropicMin() : 0);
}

void StoredOptions::RestoreAll(bool restoreResolution) {
  QualitySettings& q = QualitySettings::Shared();
  // Loaded only when there are no levels yet, since the range check below needs their count.
  if (q.Levels().empty()) q.Load(Resources::ContentDirectory() + "/render/quality.json");
  if (Prefs::HasKey(kQualityLevel)) {
    int level = Prefs::GetInt(kQualityLevel, q.Level());
    int count = static_cast<int>(q.Levels().size());
    if (count > 0 && (level < 0 || level >= count)) {
      // With six levels, a stored 9 becomes 5 and a stored -2 becomes 0.
      int nearest = std::clamp(level, 0, count - 1);
      Log::Info("Stored \"qualityLevel\" " + std::to_string(level) + " is not a quality level; using " + std::to_string(nearest));
      level = nearest;
    }
    if (count > 0) q.SetLevel(level);
  }
  // Has to follow SetLevel, so that the player's own details win over those of the level.
  RestoreGraphicsDetails();
  // Width and height count only as a pair; with one missing, the window keeps its size.
  if (restoreResolution && Prefs::HasKey(kScreenWidth) && Prefs::HasKey(kScreenHeight)) {
    Resolution now = Screen::Current();
    int w = Prefs::GetInt(kScreenWidth, now.width), h = Prefs::GetInt(kScreenHeight, now.height);
    bool full = Prefs::GetInt(kFullScreen, Screen::FullScreen() ? 1 : 0) != 0;
    // Skipped when nothing differs, which spares a needless mode change at start.
    if (!(Resolution{w, h} == now) || full != Screen::FullScreen()) Screen::SetResolution(w, h, full);
  }
  // Passing false applies these values without writing them back, so defaults do not turn into
  // stored choices.
  SetRenderScale(Prefs::GetFloat(kRenderScale, 1.0f), false);
  SetFrameCap(Prefs::GetInt(kFrameCap, 60), false);
  SetCameraShake(Prefs::GetFloat(kCameraShake, 1.0f), false);
  SetHudScale(Prefs::GetFloat(kHudScale, 1.0f), false);
  AudioListener::SetVolume(Prefs::GetFloat("MasterVolume", 1.0f));
  Mixer::SetParameter("musicVolume", Prefs::GetFloat("musicVolume", 0.0f));
  Mixer::SetParameter("sfxVolume", Prefs::GetFloat("sfxVolume", 0.0f));
}

void StoredOptions::SetRenderScale(float scale, bool store) {
  QualitySettings::Shared().SetRenderScale(scale);
  // Reads the scale back, so the store holds what the engine accepted, not the raw request.
  if (store) Prefs::SetFloat(kRenderScale, QualitySettings::Shared().RenderScale());
}

void StoredOptions::SetFrameCap(int framesPerSecond, bool store) {
  Screen::SetFrameCap(framesPerSecond);
  if (store) Prefs::SetInt(kFrameCap, Screen::FrameCap());
}

void StoredOptions::SetCameraShake(float strength, bool store) {
  StressReceiver::SetStrengthScale(strength);
  if (store) Prefs::SetFloat(kCameraShake, StressReceiver::StrengthScale());
}

void StoredOptions::SetHudScale(float scale, bool store) {
  // A request of 1.25 becomes 1.1 and one of 0.5 becomes 0.8.
  float s = std::clamp(scale, 0.8f, 1.1f);
  // Compared after the clamp and before the assignment: asking for 1.2 when 1.1 is in force leaves
  // the version alone, so no canvas is resized for it.
  if (s != hudScale) ++hudScaleVersion;
  hudScale = s;
  if (store) Prefs::SetFloat(kHudScale, hudScale);
}

float StoredOptions::HudScale() { return hudScale; }

int StoredOptions::HudScaleVersion() { return hudScaleVersion; }

}  // namespace rr
