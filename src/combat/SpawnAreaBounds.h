#pragma once
// World-space axis-aligned bounds of a box collider, from its node's transform (no physics
// needed, so spawn areas can be sampled before the first physics step).
#include <glm/glm.hpp>

namespace rr {

class BoxCollider;

/// An axis-aligned box in world space.
struct WorldBounds {
  glm::vec3 min{0.0f};  ///< smallest corner
  glm::vec3 max{0.0f};  ///< largest corner
};

/// The world bounds of the collider's box (its size and centre under its node's transform).
WorldBounds BoxWorldBounds(const BoxCollider& box);

}  // namespace rr
