#pragma once
// The engine's graphics quality state: the named quality levels read from content
// (content/render/quality.json), the current level, and each detail value, which can also be set
// alone. The renderer and the window read it every frame (through ToRenderSettings and
// VSyncCount); the graphics menu writes it.
//
// quality.json:
//   {"format": 1, "default": "Good",
//    "levels": [{"name": "Fastest", "vSyncCount": 0, "antiAliasing": 0, "textureLimit": 3,
//                "shadowQuality": "Disable", "shadowResolution": "Low", "anisotropic": 0,
//                "shadowDistance": 15, "pixelLights": 2}, ...]}
// anisotropic 0 switches anisotropic filtering off; N >= 1 forces it on with lowest level N.
#include "platform/render/RenderSettings.h"

#include <cstdint>
#include <string>
#include <vector>

namespace rr {

/// Anisotropic filtering: off, or forced on for every texture between a lowest and highest level.
enum class AnisotropicMode { Off, ForceOn };

/// One named quality level and its detail values.
struct QualityLevel {
  std::string name;                                         ///< display name
  int vSyncCount = 0;                                       ///< 0 off, 1 every vertical blank
  int antiAliasing = 0;                                     ///< multisample count 0, 2, 4, 8
  int textureLimit = 0;                                     ///< 0 full size .. 3 an eighth
  ShadowQuality shadowQuality = ShadowQuality::All;         ///< which shadows
  ShadowResolution shadowResolution = ShadowResolution::Medium;  ///< shadow map size
  int anisotropic = 0;                                      ///< 0 off, else forced lowest level
  float shadowDistance = 60.0f;                             ///< shadows reach this far
  int pixelLights = 8;                                      ///< local lights shaded at once
};

/// The quality state.
class QualitySettings {
 public:
  /// The process-wide state the engine draws with.
  static QualitySettings& Shared();

  /// Reads the levels from a file and applies its default level; on failure logs one error
  /// line (file, JSON pointer, what was expected) and keeps what it had.
  bool Load(const std::string& path);
  /// Same from text; on failure sets error and keeps what it had.
  bool LoadJson(const std::string& text, const std::string& fileName, std::string* error);

  /// The levels in order.
  const std::vector<QualityLevel>& Levels() const { return levels_; }
  /// The level names in order.
  std::vector<std::string> LevelNames() const;
  /// Index of the current level; -1 before levels are loaded.
  int Level() const { return level_; }
  /// Makes a level current and applies its detail values; with applyCostlyChanges false the
  /// anti-aliasing count stays. An index out of range logs an error and changes nothing.
  bool SetLevel(int index, bool applyCostlyChanges = true);

  /// Vertical sync count (0 off).
  int VSyncCount() const { return vSyncCount_; }
  /// Sets the vertical sync count (negative taken as 0).
  void SetVSyncCount(int count);
  /// Multisample anti-aliasing count: 0, 2, 4 or 8.
  int AntiAliasing() const { return antiAliasing_; }
  /// Sets the count; other values take the next lower of 0, 2, 4, 8.
  void SetAntiAliasing(int samples);
  /// Texture limit level 0 (full size) to 3 (an eighth).
  int TextureLimit() const { return textureLimit_; }
  /// Sets the texture limit, clamped to 0..3.
  void SetTextureLimit(int level);
  /// Which shadows are drawn.
  ShadowQuality GetShadowQuality() const { return shadowQuality_; }
  /// Sets which shadows are drawn.
  void SetShadowQuality(ShadowQuality quality);
  /// Shadow map size.
  ShadowResolution GetShadowResolution() const { return shadowResolution_; }
  /// Sets the shadow map size.
  void SetShadowResolution(ShadowResolution resolution);
  /// Anisotropic filtering mode.
  AnisotropicMode Anisotropic() const { return anisotropic_; }
  /// Lowest forced anisotropic level.
  int AnisotropicMin() const { return anisoMin_; }
  /// Highest forced anisotropic level.
  int AnisotropicMax() const { return anisoMax_; }
  /// Sets anisotropic filtering; levels are clamped to 1..16.
  void SetAnisotropic(AnisotropicMode mode, int minLevel = 1, int maxLevel = 16);
  /// How far from the camera shadows reach.
  float ShadowDistance() const { return shadowDistance_; }
  /// Sets the shadow distance (at least 1).
  void SetShadowDistance(float distance);
  /// Local lights shaded at once.
  int PixelLights() const { return pixelLights_; }
  /// Sets the local light count (0..16).
  void SetPixelLights(int count);

  /// Share of the screen resolution the 3D scene is drawn at, upscaled to the screen (0.5..1).
  float RenderScale() const { return renderScale_; }
  /// Sets the render scale, clamped to 0.5..1. Not part of a quality level: a phone setting.
  void SetRenderScale(float scale);

  /// The renderer's view of the state.
  RenderSettings ToRenderSettings() const;
  /// Counts changes, so readers can apply only what changed.
  std::uint64_t Version() const { return version_; }

 private:
  std::vector<QualityLevel> levels_;
  int level_ = -1;
  int vSyncCount_ = 1;
  int antiAliasing_ = 0;
  int textureLimit_ = 0;
  ShadowQuality shadowQuality_ = ShadowQuality::All;
  ShadowResolution shadowResolution_ = ShadowResolution::Medium;
  AnisotropicMode anisotropic_ = AnisotropicMode::Off;
  int anisoMin_ = 1;
  int anisoMax_ = 16;
  float shadowDistance_ = 60.0f;
  int pixelLights_ = 8;
  float renderScale_ = 1.0f;
  std::uint64_t version_ = 0;
};

}  // namespace rr
