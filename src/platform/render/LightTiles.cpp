#include "platform/render/LightTiles.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace rr {

LightTileMasks BuildLightTileMasks(const glm::mat4& viewProj, glm::ivec2 pixels, const std::vector<LightReach>& lights) {
  LightTileMasks out;
  pixels = glm::max(pixels, glm::ivec2(1));
  out.tiles = (pixels + kLightTilePixels - 1) / kLightTilePixels;
  out.masks.assign(static_cast<std::size_t>(out.tiles.x) * static_cast<std::size_t>(out.tiles.y), 0);
  const std::size_t count = std::min<std::size_t>(lights.size(), 16);
  for (std::size_t i = 0; i < count; ++i) {
    const LightReach& l = lights[i];
    // The screen rectangle of the sphere's bounding box; a corner at or behind the eye plane
    // leaves the rectangle unbounded, so the light takes the whole screen.
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    bool whole = false;
    for (int c = 0; c < 8 && !whole; ++c) {
      const glm::vec3 corner = l.centre + l.radius * glm::vec3(c & 1 ? 1.0f : -1.0f, c & 2 ? 1.0f : -1.0f, c & 4 ? 1.0f : -1.0f);
      const glm::vec4 p = viewProj * glm::vec4(corner, 1.0f);
      if (p.w <= 1e-4f) {
        whole = true;
        break;
      }
      const glm::vec2 ndc = glm::vec2(p) / p.w;
      lo = glm::min(lo, ndc);
      hi = glm::max(hi, ndc);
    }
    if (whole) {
      lo = glm::vec2(-1.0f);
      hi = glm::vec2(1.0f);
    }
    lo = glm::max(lo, glm::vec2(-1.0f));
    hi = glm::min(hi, glm::vec2(1.0f));
    if (lo.x > hi.x || lo.y > hi.y) continue;  // wholly off the screen
    const glm::vec2 scale = glm::vec2(pixels) * 0.5f / static_cast<float>(kLightTilePixels);
    const glm::ivec2 first = glm::clamp(glm::ivec2(glm::floor((lo + 1.0f) * scale)), glm::ivec2(0), out.tiles - 1);
    const glm::ivec2 last = glm::clamp(glm::ivec2(glm::floor((hi + 1.0f) * scale)), glm::ivec2(0), out.tiles - 1);
    const auto bit = static_cast<std::uint16_t>(1u << i);
    for (int y = first.y; y <= last.y; ++y)
      for (int x = first.x; x <= last.x; ++x) out.masks[static_cast<std::size_t>(y) * out.tiles.x + x] |= bit;
  }
  return out;
}

}  // namespace rr
