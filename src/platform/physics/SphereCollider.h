#pragma once
// A sphere collider.
#include "platform/physics/Collider.h"

namespace rr {

/// A sphere collider.
class SphereCollider : public Collider {
  RR_TYPE(SphereCollider)
 public:
  float radius = 0.5f;  ///< before the node's scale (the largest axis scales it)
  ColliderDesc Shape(glm::vec3 scale) const override;
};

}  // namespace rr
