#pragma once
// A capsule collider; height is the whole capsule, caps included.
#include "platform/physics/Collider.h"

namespace rr {

/// A capsule collider; height is the whole capsule, caps included.
class CapsuleCollider : public Collider {
  RR_TYPE(CapsuleCollider)
 public:
  float radius = 0.5f;   ///< cap radius
  float height = 2.0f;   ///< total height, caps included
  int direction = 1;     ///< axis it runs along: 0 x, 1 y, 2 z
  ColliderDesc Shape(glm::vec3 scale) const override;
};

}  // namespace rr
