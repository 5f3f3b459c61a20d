#pragma once
// A triangle-mesh collider (static, or its hull on a moving body).
#include "platform/physics/Collider.h"

namespace rr {

/// A triangle-mesh collider (static, or its hull on a moving body).
class MeshCollider : public Collider {
  RR_TYPE(MeshCollider)
 public:
  std::vector<glm::vec3> vertices;  ///< in the node's space
  std::vector<int> indices;         ///< three per triangle
  bool convex = false;              ///< use the hull (always so on a moving body)
  ColliderDesc Shape(glm::vec3 scale) const override;
};

}  // namespace rr
