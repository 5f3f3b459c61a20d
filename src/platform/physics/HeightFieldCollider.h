#pragma once
// A height-field terrain collider (static only).
#include "platform/physics/Collider.h"

namespace rr {

/// A height-field terrain collider (static only).
class HeightFieldCollider : public Collider {
  RR_TYPE(HeightFieldCollider)
 public:
  int columns = 2;              ///< samples along x
  int rows = 2;                 ///< samples along z
  glm::vec2 cellSize{1.0f};     ///< spacing along x and z
  std::vector<float> heights;   ///< rows x columns, row-major; the first sample sits at the node (plus center)
  ColliderDesc Shape(glm::vec3 scale) const override;
};

}  // namespace rr
