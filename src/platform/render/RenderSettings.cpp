/*
 * Maps the shadow enumerations to their names and back through two tables, and derives the shadow
 * map size from the resolution's number.
 */
#include "platform/render/RenderSettings.h"

#include <array>

namespace rr {
namespace {

// Position is the enum value, so both tables must keep the order of their enumerations.
constexpr std::array<std::string_view, 3> kShadowQualityNames = {"Disable", "HardOnly", "All"};
constexpr std::array<std::string_view, 4> kShadowResolutionNames = {"Low", "Medium", "High", "VeryHigh"};

template <class E, std::size_t N>
std::optional<E> FromName(const std::array<std::string_view, N>& names, std::string_view name) {
  // The match is exact, including case: "High" is found at index 2 and becomes
  // ShadowResolution::High, while "high" gives nullopt.
  for (std::size_t i = 0; i < N; ++i)
    if (names[i] == name) return static_cast<E>(i);
  return std::nullopt;
}

}  // namespace

std::string_view ShadowQualityName(ShadowQuality quality) {
  return kShadowQualityNames[static_cast<std::size_t>(quality)];
}

std::optional<ShadowQuality> ShadowQualityFromName(std::string_view name) {
  return FromName<ShadowQuality>(kShadowQualityNames, name);
}

std::string_view ShadowResolutionName(ShadowResolution resolution) {
  return kShadowResolutionNames[static_cast<std::size_t>(resolution)];
}

std::optional<ShadowResolution> ShadowResolutionFromName(std::string_view name) {
  return FromName<ShadowResolution>(kShadowResolutionNames, name);
}

// Each step doubles the edge: High is 2, so 512 << 2 gives 2048.
int ShadowMapSize(ShadowResolution resolution) { return 512 << static_cast<int>(resolution); }

}  // namespace rr
