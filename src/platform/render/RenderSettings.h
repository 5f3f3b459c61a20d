#pragma once
// The renderer's detail settings: what a quality level decides for drawing.
#include <optional>
#include <string_view>

namespace rr {

/// Which shadows are drawn: 0 "Disable", 1 "HardOnly", 2 "All".
enum class ShadowQuality { Disable = 0, HardOnly = 1, All = 2 };
/// Shadow map size: 0 "Low" (512), 1 "Medium" (1024), 2 "High" (2048), 3 "VeryHigh" (4096).
enum class ShadowResolution { Low = 0, Medium = 1, High = 2, VeryHigh = 3 };

/// The name of a shadow quality value ("Disable", "HardOnly", "All").
std::string_view ShadowQualityName(ShadowQuality quality);
/// The value of a shadow quality name; empty for an unknown name.
std::optional<ShadowQuality> ShadowQualityFromName(std::string_view name);
/// The name of a shadow resolution value ("Low", "Medium", "High", "VeryHigh").
std::string_view ShadowResolutionName(ShadowResolution resolution);
/// The value of a shadow resolution name; empty for an unknown name.
std::optional<ShadowResolution> ShadowResolutionFromName(std::string_view name);
/// Shadow map edge in texels: 512 << resolution.
int ShadowMapSize(ShadowResolution resolution);

/// What the renderer draws with; the quality settings produce it.
struct RenderSettings {
  int msaaSamples = 0;                                    ///< 0, 2, 4 or 8 (clamped to the device)
  ShadowQuality shadowQuality = ShadowQuality::All;       ///< which shadows are drawn
  ShadowResolution shadowResolution = ShadowResolution::Medium;  ///< shadow map size
  float shadowDistance = 60.0f;                           ///< shadows reach this far from the camera
  int textureLimit = 0;                                   ///< textures drawn at 1/2^limit of full size (0..3)
  int anisotropyMin = 0;                                  ///< forced lowest anisotropy; 0 leaves filtering off
  int anisotropyMax = 16;                                 ///< highest anisotropy when forced on
  int maxLights = 8;                                      ///< local lights shaded per frame (nearest kept)
  float renderScale = 1.0f;                               ///< the 3D scene is drawn at this share of the screen (0.5..1), then upscaled
  bool operator==(const RenderSettings&) const = default;
};

}  // namespace rr
