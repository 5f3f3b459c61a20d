#pragma once
// A box collider.
#include "platform/physics/Collider.h"

namespace rr {

/// A box collider.
class BoxCollider : public Collider {
  RR_TYPE(BoxCollider)
 public:
  glm::vec3 size{1.0f};  ///< edge lengths along the node's axes
  ColliderDesc Shape(glm::vec3 scale) const override;
};

}  // namespace rr
