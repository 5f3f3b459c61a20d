/*
 * Ties the drop-downs to the engine by position: a list's entries are built from a vector in the
 * same order, so a selected index leads back to a value. Created gathers those vectors, then Load
 * restores the stored choices, and only then does BuildMenu select what the engine has. After
 * that, three listeners drive the menu: the preset list calls ApplyPresets, the apply button
 * ApplySettings and the revert button PresetsSettings. Selections made by code go through
 * SetValueWithoutNotify, so they do not come back as player choices.
 */
#include "settings/QualitySettingsMenu.h"

#include <algorithm>
#include <array>

#include "platform/app/Screen.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/QualitySettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/DropDown.h"
#include "platform/ui/Toggle.h"
#include "settings/StoredOptions.h"

namespace rr {

void QualitySettingsMenu::Describe(TypeBuilder<QualitySettingsMenu>& t) {
  t.Field("resolutions", &QualitySettingsMenu::resolutions)
      .Field("qualityPreset", &QualitySettingsMenu::qualityPreset)
      .Field("antiAliasing", &QualitySettingsMenu::antiAliasing)
      .Field("shadowQuality", &QualitySettingsMenu::shadowQuality)
      .Field("shadowRes", &QualitySettingsMenu::shadowRes)
      .Field("textureRes", &QualitySettingsMenu::textureRes)
      .Field("anisotropic", &QualitySettingsMenu::anisotropic)
      .Field("applyButton", &QualitySettingsMenu::applyButton)
      .Field("revertButton", &QualitySettingsMenu::revertButton)
      .Field("fullscreenToggle", &QualitySettingsMenu::fullscreenToggle)
      .Field("vSyncToggle", &QualitySettingsMenu::vSyncToggle)
      .Field("aliasing", &QualitySettingsMenu::aliasing)
      .Field("texRes", &QualitySettingsMenu::texRes)
      .Field("af", &QualitySettingsMenu::af)
      .Field("shadowQualityList", &QualitySettingsMenu::shadowQualityList)
      .Field("shadowResolutionList", &QualitySettingsMenu::shadowResolutionList)
      .Field("qualityNamesList", &QualitySettingsMenu::qualityNamesList)
      .Field("aniso", &QualitySettingsMenu::aniso)
      .Operation("Load", &QualitySettingsMenu::Load)
      .Operation("BuildMenu", &QualitySettingsMenu::BuildMenu)
      .Operation("ApplyPresets", &QualitySettingsMenu::ApplyPresets)
      .Operation("PresetsSettings", &QualitySettingsMenu::PresetsSettings)
      .Operation("ApplySettings", &QualitySettingsMenu::ApplySettings)
      .Operation("Save", &QualitySettingsMenu::Save)
      .Operation("AnisoFiltering", &QualitySettingsMenu::AnisoFiltering)
      .Operation("RefreshDropdown", &QualitySettingsMenu::RefreshDropdown);
}
RR_REGISTER(QualitySettingsMenu)

namespace {

// The detail values each of the first six presets puts in place.
struct PresetDetails {
  // texture is a texture limit, where 0 is the entry named "VeryHigh" and 3 the one named "Low".
  int vSync, aliasing, texture;
  ShadowQuality shadows;
  ShadowResolution resolution;
  // A position in af, not a level: with the default af, entry 3 means 8x.
  int anisoEntry;
};
// Indexed by the preset list's value, so the rows must keep the order of the engine's quality
// levels. Row 4, for example, sets vertical sync on, 2 samples, full textures, all shadows at high
// resolution and anisotropic entry 3.
constexpr std::array<PresetDetails, 6> kPresets = {{
    {0, 0, 3, ShadowQuality::Disable, ShadowResolution::Low, 0},
    {0, 0, 2, ShadowQuality::HardOnly, ShadowResolution::Low, 0},
    {0, 0, 1, ShadowQuality::All, ShadowResolution::Medium, 1},
    {0, 0, 0, ShadowQuality::All, ShadowResolution::Medium, 2},
    {1, 2, 0, ShadowQuality::All, ShadowResolution::High, 3},
    {1, 4, 0, ShadowQuality::All, ShadowResolution::VeryHigh, 4},
}};

bool OneOf(const std::string& name, std::initializer_list<const char*> names) {
  return std::any_of(names.begin(), names.end(), [&](const char* n) { return name == n; });
}

// Finds the list entry for an engine value: in {0, 2, 4, 8}, 4 gives 2. A value that is not
// offered gives otherwise, for which callers pass the list's present selection to leave it alone.
int IndexOf(const std::vector<int>& values, int value, int otherwise) {
  auto it = std::find(values.begin(), values.end(), value);
  return it == values.end() ? otherwise : static_cast<int>(it - values.begin());
}

// The reverse of IndexOf. A list that is not set, or a selection outside values, gives otherwise,
// so callers can pass the engine's present value to keep it.
int ValueAt(const std::vector<int>& values, const DropDown* list, int otherwise) {
  if (!list || list->Value() < 0 || list->Value() >= static_cast<int>(values.size())) return otherwise;
  return values[static_cast<std::size_t>(list->Value())];
}

// Gives an empty string where ValueAt would give its fallback.
std::string NameAt(const std::vector<std::string>& names, const DropDown* list) {
  if (!list || list->Value() < 0 || list->Value() >= static_cast<int>(names.size())) return "";
  return names[static_cast<std::size_t>(list->Value())];
}

// Does not raise onValueChanged; on the preset list a plain SetValue could start ApplyPresets from
// within a sync.
void Select(DropDown* list, int index) {
  if (list) list->SetValueWithoutNotify(index);
}

}  // namespace

std::string QualitySettingsMenu::ResToString(const Resolution& r) {
  return std::to_string(r.width) + " x " + std::to_string(r.height);
}

// An unknown name becomes "Error" instead of being left out, so the entry count still matches the
// engine's levels and later indices do not shift.
std::string QualitySettingsMenu::QualityNames(const std::string& name) {
  return OneOf(name, {"Fastest", "Fast", "Simple", "Good", "Beautiful", "Fantastic"}) ? name : "Error";
}

std::string QualitySettingsMenu::TextureResolutionNames(int level) {
  switch (level) {
    case 0: return "VeryHigh";
    case 1: return "High";
    case 2: return "Medium";
    case 3: return "Low";
    default: return "Error";
  }
}

std::string QualitySettingsMenu::ShadowQualityNames(const std::string& name) {
  return OneOf(name, {"Disable", "HardOnly", "All"}) ? name : "Error";
}

std::string QualitySettingsMenu::ShadowResolutionNames(const std::string& name) {
  return OneOf(name, {"Low", "Medium", "High", "VeryHigh"}) ? name : "Error";
}

std::string QualitySettingsMenu::AntiAliasingNames(int samples) {
  return samples == 0 ? "Off" : std::to_string(samples) + "x Multi Sampling";
}

std::string QualitySettingsMenu::AnisotropicNames(int level) {
  return level == 0 ? "Off" : std::to_string(level) + "x";
}

void QualitySettingsMenu::Created() {
  QualitySettings& q = QualitySettings::Shared();
  resolutionsList = Screen::Resolutions();
  qualityNamesList = q.LevelNames();
  // Cleared first because these vectors are also content fields and may arrive filled; appending
  // to them would put the positions out of step with the enum.
  shadowQualityList.clear();
  for (ShadowQuality v : {ShadowQuality::Disable, ShadowQuality::HardOnly, ShadowQuality::All})
    shadowQualityList.emplace_back(ShadowQualityName(v));
  shadowResolutionList.clear();
  for (ShadowResolution v : {ShadowResolution::Low, ShadowResolution::Medium, ShadowResolution::High, ShadowResolution::VeryHigh})
    shadowResolutionList.emplace_back(ShadowResolutionName(v));
  // Load must precede BuildMenu, which selects entries from the engine's state and from aniso.
  Load();
  BuildMenu();
}

void QualitySettingsMenu::Destroyed() { Disconnect(); }

// Removes the listeners and zeroes their ids. BuildMenu calls it before connecting, so building
// the menu again does not leave a handler connected twice.
void QualitySettingsMenu::Disconnect() {
  if (DropDown* d = qualityPreset.Get()) d->onValueChanged.RemoveListener(presetListener);
  if (Button* b = applyButton.Get()) b->onClick.RemoveListener(applyListener);
  if (Button* b = revertButton.Get()) b->onClick.RemoveListener(revertListener);
  presetListener = applyListener = revertListener = 0;
}

void QualitySettingsMenu::Load() {
  // The level is kept in a field because BuildMenu selects the anisotropic entry from it rather
  // than from the engine.
  aniso = StoredOptions::RestoreGraphicsDetails();
  if (Toggle* t = vSyncToggle.Get()) t->SetIsOnWithoutNotify(QualitySettings::Shared().VSyncCount() > 0);
  if (Toggle* t = fullscreenToggle.Get()) t->SetIsOnWithoutNotify(Screen::FullScreen());
}

void QualitySettingsMenu::AnisoFiltering(int level) { StoredOptions::AnisoFiltering(level); }

void QualitySettingsMenu::BuildMenu() {
  const QualitySettings& q = QualitySettings::Shared();
  // Emptied first, since AddOptions would otherwise extend the entries of an earlier build.
  for (DropDown* d : {resolutions.Get(), qualityPreset.Get(), antiAliasing.Get(), shadowRes.Get(), textureRes.Get(),
                      anisotropic.Get(), shadowQuality.Get()})
    if (d) d->ClearOptions();
  if (DropDown* d = resolutions.Get()) {
    Resolution now = Screen::Current();
    // Stays at the first entry when the current resolution is not among those listed.
    int selected = 0;
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < resolutionsList.size(); ++i) {
      texts.push_back(ResToString(resolutionsList[i]));
      if (resolutionsList[i] == now) selected = static_cast<int>(i);
    }
    d->AddOptions(texts);
    Select(d, selected);
  }
  if (DropDown* d = qualityPreset.Get()) {
    std::vector<std::string> texts;
    for (const std::string& name : qualityNamesList) texts.push_back(QualityNames(name));
    d->AddOptions(texts);
  }
  if (DropDown* d = antiAliasing.Get()) {
    std::vector<std::string> texts;
    for (int v : aliasing) texts.push_back(AntiAliasingNames(v));
    d->AddOptions(texts);
    // A sample count missing from aliasing keeps the list's own selection.
    Select(d, IndexOf(aliasing, q.AntiAliasing(), d->Value()));
  }
  if (DropDown* d = textureRes.Get()) {
    std::vector<std::string> texts;
    for (int v : texRes) texts.push_back(TextureResolutionNames(v));
    d->AddOptions(texts);
  }
  if (DropDown* d = anisotropic.Get()) {
    std::vector<std::string> texts;
    for (int v : af) texts.push_back(AnisotropicNames(v));
    d->AddOptions(texts);
    Select(d, IndexOf(af, aniso, d->Value()));
  }
  if (DropDown* d = shadowQuality.Get()) {
    std::vector<std::string> texts;
    for (const std::string& name : shadowQualityList) texts.push_back(ShadowQualityNames(name));
    d->AddOptions(texts);
  }
  if (DropDown* d = shadowRes.Get()) {
    std::vector<std::string> texts;
    for (const std::string& name : shadowResolutionList) texts.push_back(ShadowResolutionNames(name));
    d->AddOptions(texts);
    // Matched by name, because the list holds names; without a match the selection is left as it
    // is.
    auto it = std::find(shadowResolutionList.begin(), shadowResolutionList.end(), ShadowResolutionName(q.GetShadowResolution()));
    if (it != shadowResolutionList.end()) Select(d, static_cast<int>(it - shadowResolutionList.begin()));
  }
  // The enum's number serves as the entry index, which holds while shadowQualityList is filled in
  // enum order.
  Select(shadowQuality.Get(), static_cast<int>(q.GetShadowQuality()));
  // The limit itself serves as the index, so texRes has to run 0, 1, 2 and so on for the right
  // entry to show.
  Select(textureRes.Get(), q.TextureLimit());
  Select(qualityPreset.Get(), q.Level());
  // Connected after the preset entry is selected, so that building the menu applies no preset.
  Disconnect();
  // The listeners capture a handle instead of this, so a call after the component is gone finds
  // null and does nothing.
  Handle<QualitySettingsMenu> self = this;
  if (DropDown* d = qualityPreset.Get())
    presetListener = d->onValueChanged.AddAuthoredListener([self](int) {
      if (QualitySettingsMenu* m = self.Get()) m->ApplyPresets();
    });
  if (Button* b = applyButton.Get())
    applyListener = b->onClick.AddAuthoredListener([self] {
      if (QualitySettingsMenu* m = self.Get()) m->ApplySettings();
    });
  if (Button* b = revertButton.Get())
    revertListener = b->onClick.AddAuthoredListener([self] {
      if (QualitySettingsMenu* m = self.Get()) m->PresetsSettings();
    });
  RefreshDropdown();
}

// The order matters: the level is set first, the preset's details are laid over it, and the result
// is stored last, so the stored details are those of the new preset.
void QualitySettingsMenu::ApplyPresets() {
  if (DropDown* d = qualityPreset.Get()) QualitySettings::Shared().SetLevel(d->Value(), true);
  PresetsSettings();
  StoredOptions::StoreQualityLevel();
}

// Changes the engine and the controls but stores nothing; after a revert the values reach the
// store only through a later apply or preset choice. The resolution and full screen are not
// touched.
void QualitySettingsMenu::PresetsSettings() {
  QualitySettings& q = QualitySettings::Shared();
  int preset = qualityPreset.Get() ? qualityPreset.Get()->Value() : -1;
  // Without a preset list, or with a level beyond the six rows, no details are set and the
  // controls are only synced to what the engine has.
  if (preset >= 0 && preset < static_cast<int>(kPresets.size())) {
    const PresetDetails& p = kPresets[static_cast<std::size_t>(preset)];
    q.SetVSyncCount(p.vSync);
    q.SetAntiAliasing(p.aliasing);
    q.SetTextureLimit(p.texture);
    q.SetShadowQuality(p.shadows);
    q.SetShadowResolution(p.resolution);
    Select(anisotropic.Get(), p.anisoEntry);
    // The table gives a position, so the level is looked up: entry 2 in the default af is 4, which
    // forces filtering from 4 to 16. If af is shorter than the entry, filtering goes off.
    AnisoFiltering(p.anisoEntry < static_cast<int>(af.size()) ? af[static_cast<std::size_t>(p.anisoEntry)] : 0);
  }
  // From here on the values are read back from the engine, so the controls show what it accepted
  // rather than what was asked for.
  auto it = std::find(shadowResolutionList.begin(), shadowResolutionList.end(), ShadowResolutionName(q.GetShadowResolution()));
  if (it != shadowResolutionList.end()) Select(shadowRes.Get(), static_cast<int>(it - shadowResolutionList.begin()));
  if (Toggle* t = vSyncToggle.Get()) t->SetIsOnWithoutNotify(q.VSyncCount() > 0);
  Select(textureRes.Get(), q.TextureLimit());
  Select(shadowQuality.Get(), static_cast<int>(q.GetShadowQuality()));
  if (DropDown* d = antiAliasing.Get()) Select(d, IndexOf(aliasing, q.AntiAliasing(), d->Value()));
  RefreshDropdown();
}

// Pushes the controls' choices into the engine before Save, which reads several of them back from
// there. The quality level is not changed here, as the preset list applies it at once.
void QualitySettingsMenu::ApplySettings() {
  QualitySettings& q = QualitySettings::Shared();
  AnisoFiltering(ValueAt(af, anisotropic.Get(), 0));
  // A missing toggle counts as off.
  q.SetVSyncCount(vSyncToggle.Get() && vSyncToggle.Get()->IsOn() ? 1 : 0);
  q.SetTextureLimit(ValueAt(texRes, textureRes.Get(), q.TextureLimit()));
  // A selection that yields no known name gives an empty optional, and the engine's setting stays.
  if (auto v = ShadowQualityFromName(NameAt(shadowQualityList, shadowQuality.Get()))) q.SetShadowQuality(*v);
  if (auto v = ShadowResolutionFromName(NameAt(shadowResolutionList, shadowRes.Get()))) q.SetShadowResolution(*v);
  q.SetAntiAliasing(ValueAt(aliasing, antiAliasing.Get(), q.AntiAliasing()));
  // The screen keys are written only along with a valid selection, so without one the window and
  // its stored size both stay.
  if (DropDown* d = resolutions.Get(); d && d->Value() >= 0 && d->Value() < static_cast<int>(resolutionsList.size())) {
    const Resolution& r = resolutionsList[static_cast<std::size_t>(d->Value())];
    bool full = fullscreenToggle.Get() && fullscreenToggle.Get()->IsOn();
    Screen::SetResolution(r.width, r.height, full);
    // Set before Save, whose path ends in Prefs::Save, so the screen keys are written out with the
    // details.
    Prefs::SetInt(StoredOptions::kScreenWidth, r.width);
    Prefs::SetInt(StoredOptions::kScreenHeight, r.height);
    Prefs::SetInt(StoredOptions::kFullScreen, full ? 1 : 0);
  }
  Save();
}

void QualitySettingsMenu::Save() {
  // The sample count comes from the list and falls back to the engine's; the anisotropic level
  // falls back to 0, which is off. The other details are taken from the engine by
  // StoreGraphicsDetails.
  StoredOptions::StoreGraphicsDetails(ValueAt(aliasing, antiAliasing.Get(), QualitySettings::Shared().AntiAliasing()),
                                      ValueAt(af, anisotropic.Get(), 0));
}

void QualitySettingsMenu::RefreshDropdown() {
  // Needed after silent selections and new entries, so that the text shown matches the selected
  // one.
  for (DropDown* d : {resolutions.Get(), qualityPreset.Get(), antiAliasing.Get(), shadowQuality.Get(), shadowRes.Get(),
                      textureRes.Get(), anisotropic.Get()})
    if (d) d->RefreshShownValue();
}

}  // namespace rr
