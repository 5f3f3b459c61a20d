#include "platform/render/RenderSettings.h"

#include <array>

namespace rr {
namespace {

constexpr std::array<std::string_view, 3> kShadowQualityNames = {"Disable", "HardOnly", "All"};
constexpr std::array<std::string_view, 4> kShadowResolutionNames = {"Low", "Medium", "High", "VeryHigh"};

}  // namespace

std::string_view ShadowQualityName(ShadowQuality quality) {
  return kShadowQualityNames[static_cast<std::size_t>(quality)];
}

std::optional<ShadowQuality> ShadowQualityFromName(std::string_view name) {
  for (std::size_t i = 0; i < kShadowQualityNames.size(); ++i)
    if (kShadowQualityNames[i] == name) return static_cast<ShadowQuality>(i);
  return std::nullopt;
}

std::string_view ShadowResolutionName(ShadowResolution resolution) {
  return kShadowResolutionNames[static_cast<std::size_t>(resolution)];
}

std::optional<ShadowResolution> ShadowResolutionFromName(std::string_view name) {
  for (std::size_t i = 0; i < kShadowResolutionNames.size(); ++i)
    if (kShadowResolutionNames[i] == name) return static_cast<ShadowResolution>(i);
  return std::nullopt;
}

int ShadowMapSize(ShadowResolution resolution) { return 512 << static_cast<int>(resolution); }

}  // namespace rr
