#include "platform/render/LightTiles.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace rr {
namespace {

// The slopes x / t that a disc of centre (a, t0) and radius r spans from the eye at the origin,
// over its part at t >= n: along one screen axis, the extent of the sphere's part in front of the
// near plane (t is the depth along the view, x the offset along the axis). The extremes lie where
// the lines from the eye touch the circle, or where the near plane cuts it. False when none of
// the disc lies in front of the near plane.
bool SlopeRange(float a, float t0, float r, float n, float& lo, float& hi) {
  lo = std::numeric_limits<float>::max();
  hi = -std::numeric_limits<float>::max();
  if (t0 + r < n) return false;
  auto take = [&](float x, float t) {
    lo = std::min(lo, x / t);
    hi = std::max(hi, x / t);
  };
  const float cut = r * r - (n - t0) * (n - t0);
  if (cut >= 0.0f) {
    const float h = std::sqrt(cut);
    take(a - h, n);
    take(a + h, n);
  }
  const float length2 = a * a + t0 * t0;
  if (length2 > r * r) {  // the eye outside the circle: the two tangent points
    const float length = std::sqrt(length2);
    const glm::vec2 c(a, t0), e = c / length, f(-e.y, e.x);
    const float along = r * r / length, across = r * std::sqrt(length2 - r * r) / length;
    for (float side : {-1.0f, 1.0f}) {
      const glm::vec2 touch = c - along * e + side * across * f;
      if (touch.y >= n) take(touch.x, touch.y);
    }
  }
  return lo <= hi;
}

}  // namespace

LightReach ReachOf(const LocalLight& light) {
  const LightReach whole{light.position, light.range};
  if (light.type != LightType::Spot) return whole;
  // The cone out to the range fits in the sphere through its apex and its rim, centred on its
  // axis at range / (2 cos half-angle): smaller than the range's sphere below 60 degrees.
  const float half = glm::radians(std::clamp(light.spotAngle, 1.0f, 179.0f)) * 0.5f;
  const float radius = light.range / (2.0f * std::cos(half));
  if (!(radius < light.range)) return whole;
  const glm::vec3 dir =
      glm::length(light.direction) > 1e-6f ? glm::normalize(light.direction) : glm::vec3(0.0f, 0.0f, 1.0f);
  return {light.position + dir * radius, radius};
}

LightTileMasks BuildLightTileMasks(const CameraView& camera, float aspect, glm::ivec2 pixels,
                                   const std::vector<LightReach>& lights) {
  LightTileMasks out;
  pixels = glm::max(pixels, glm::ivec2(1));
  out.tiles = (pixels + kLightTilePixels - 1) / kLightTilePixels;
  out.masks.assign(static_cast<std::size_t>(out.tiles.x) * static_cast<std::size_t>(out.tiles.y), 0);
  const glm::quat toCamera = glm::inverse(glm::normalize(camera.rotation));
  const float tanY = std::tan(glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f)) * 0.5f);
  const glm::vec2 tanHalf(tanY * std::max(aspect, 1e-4f), tanY);
  const float nearPlane = std::max(1e-4f, camera.nearPlane);
  const glm::vec2 scale = glm::vec2(pixels) * 0.5f / static_cast<float>(kLightTilePixels);
  const std::size_t count = std::min<std::size_t>(lights.size(), 16);
  for (std::size_t i = 0; i < count; ++i) {
    const LightReach& l = lights[i];
    // In the camera's frame: +x right, +y up, +z the depth ahead.
    const glm::vec3 c = toCamera * (l.centre - camera.position);
    glm::vec2 lo, hi;
    if (!SlopeRange(c.x, c.z, l.radius, nearPlane, lo.x, hi.x) || !SlopeRange(c.y, c.z, l.radius, nearPlane, lo.y, hi.y))
      continue;  // wholly behind the near plane
    lo = glm::max(lo / tanHalf, glm::vec2(-1.0f));
    hi = glm::min(hi / tanHalf, glm::vec2(1.0f));
    if (lo.x > hi.x || lo.y > hi.y) continue;  // wholly off the screen
    const glm::ivec2 first = glm::clamp(glm::ivec2(glm::floor((lo + 1.0f) * scale)), glm::ivec2(0), out.tiles - 1);
    const glm::ivec2 last = glm::clamp(glm::ivec2(glm::floor((hi + 1.0f) * scale)), glm::ivec2(0), out.tiles - 1);
    const auto bit = static_cast<std::uint16_t>(1u << i);
    for (int y = first.y; y <= last.y; ++y)
      for (int x = first.x; x <= last.x; ++x) out.masks[static_cast<std::size_t>(y) * out.tiles.x + x] |= bit;
  }
  return out;
}

}  // namespace rr
