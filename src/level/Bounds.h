#pragma once
// An axis-aligned box in world space. Its faces belong to it: a point on a face is inside.
#include <glm/glm.hpp>

namespace rr {

class BoxCollider;

/// World-space axis-aligned box.
struct Bounds {
  glm::vec3 min{0.0f};  ///< smallest x, y, z
  glm::vec3 max{0.0f};  ///< largest x, y, z

  /// True when the point lies inside or on a face.
  bool Contains(const glm::vec3& point) const;
  /// The point itself when inside, else the nearest point of the surface.
  glm::vec3 ClosestPoint(const glm::vec3& point) const;
  /// The box that holds a box collider as it stands in the world (its node's position, turn and scale).
  static Bounds Of(const BoxCollider& box);
};

}  // namespace rr
