#pragma once
// Which local lights can reach each tile of the screen, as one bit per light. The lit shaders
// read their tile's bits and shade only those lights: a light far down the street covers a few
// tiles, so the rest of the screen does not pay for it. GL-free, so it is checked headless.
#include "platform/render/RenderFrame.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace rr {

/// Edge of one light tile in pixels.
inline constexpr int kLightTilePixels = 16;

/// A light's reach: a sphere in world space.
struct LightReach {
  glm::vec3 centre{0.0f};  ///< world position
  float radius = 0.0f;     ///< world range
};

/// The sphere holding every point a light can light: its range round it, or for a spot narrower
/// than 120 degrees the smaller sphere round its cone (a headlight lights the road ahead of the
/// vehicle, not the camera behind it).
LightReach ReachOf(const LocalLight& light);

/// Per-tile light bits for a view: tiles.x by tiles.y masks, row by row from the bottom of the
/// screen (GL's window origin); bit i set when light i's sphere may cover a pixel of the tile.
/// The bounds are exact for the sphere's part in front of the near plane (a sphere round the
/// camera takes every tile) and conservative per tile. At most 16 lights (the bits of a mask);
/// further ones are ignored.
struct LightTileMasks {
  glm::ivec2 tiles{0};               ///< tile columns and rows
  std::vector<std::uint16_t> masks;  ///< tiles.x * tiles.y masks
};

/// The tile masks of `lights` seen by `camera` at `aspect` (width over height) on a
/// `pixels`-sized target.
LightTileMasks BuildLightTileMasks(const CameraView& camera, float aspect, glm::ivec2 pixels,
                                   const std::vector<LightReach>& lights);

}  // namespace rr
