#pragma once
// The graphics settings panel: screen resolution and full screen, quality preset, anti-aliasing,
// vertical sync, texture quality, anisotropic filtering, shadow quality and shadow resolution.
// When created it restores the stored choices into the engine, fills its seven lists and selects
// what the engine has. Choosing a preset applies it at once with the preset's detail values; the
// apply button applies the detail choices and the resolution and stores them; the revert button
// puts the selected preset's detail values back.
#include <string>
#include <vector>

#include "platform/app/Window.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/TypeBuilder.h"

namespace rr {

class Button;
class DropDown;
class Toggle;

/// Graphics quality menu.
class QualitySettingsMenu : public Component {
  RR_TYPE(QualitySettingsMenu)
 public:
  Handle<DropDown> resolutions;     ///< screen resolutions
  Handle<DropDown> qualityPreset;   ///< the engine's quality levels
  Handle<DropDown> antiAliasing;    ///< sample counts
  Handle<DropDown> shadowQuality;   ///< "Disable", "HardOnly", "All"
  Handle<DropDown> shadowRes;       ///< "Low" .. "VeryHigh"
  Handle<DropDown> textureRes;      ///< texture limit levels
  Handle<DropDown> anisotropic;     ///< anisotropic levels
  Handle<Button> applyButton;       ///< applies and stores the details
  Handle<Button> revertButton;      ///< the selected preset's details back
  Handle<Toggle> fullscreenToggle;  ///< full screen for the next resolution change
  Handle<Toggle> vSyncToggle;       ///< vertical sync
  std::vector<int> aliasing{0, 2, 4, 8};      ///< anti-aliasing counts offered
  std::vector<int> texRes{0, 1, 2, 3};        ///< texture limit levels offered
  std::vector<int> af{0, 2, 4, 8, 16};        ///< anisotropic levels offered
  std::vector<std::string> shadowQualityList;     ///< filled when created
  std::vector<std::string> shadowResolutionList;  ///< filled when created
  std::vector<std::string> qualityNamesList;      ///< filled when created
  std::vector<Resolution> resolutionsList;        ///< filled when created (run-time only, not a content field)
  int aniso = 16;                                 ///< the stored anisotropic level

  /// Restores the stored choices into the engine.
  void Load();
  /// Fills and selects the lists and connects the handlers.
  void BuildMenu();
  /// Sets the quality level of the selected preset, then its details.
  void ApplyPresets();
  /// Applies the selected preset's detail values and syncs the lists.
  void PresetsSettings();
  /// Applies the detail choices and the resolution, then stores them.
  void ApplySettings();
  /// Stores the six keys and saves the store.
  void Save();
  /// Anisotropic filtering: forced on from level to 16, or off below 1.
  void AnisoFiltering(int level);
  /// Shows the selected entry of every list again.
  void RefreshDropdown();

  /// "W x H".
  static std::string ResToString(const Resolution& resolution);
  /// The level name if it is one of the six, else "Error".
  static std::string QualityNames(const std::string& name);
  /// 0 "VeryHigh", 1 "High", 2 "Medium", 3 "Low", else "Error".
  static std::string TextureResolutionNames(int level);
  /// "Disable", "HardOnly", "All" as named, else "Error".
  static std::string ShadowQualityNames(const std::string& name);
  /// "Low", "Medium", "High", "VeryHigh" as named, else "Error".
  static std::string ShadowResolutionNames(const std::string& name);
  /// "Off" for 0, else "Nx Multi Sampling".
  static std::string AntiAliasingNames(int samples);
  /// "Off" for 0, else "Nx".
  static std::string AnisotropicNames(int level);

  void Created() override;
  void Destroyed() override;

 private:
  void Disconnect();
  int presetListener = 0, applyListener = 0, revertListener = 0;
};

}  // namespace rr
