/*
 * Registers the box collider's fields and turns its edge lengths into scaled half extents for the
 * physics shape.
 */
#include "platform/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

namespace rr {

RR_REGISTER(BoxCollider)

void BoxCollider::Describe(TypeBuilder<BoxCollider>& t) {
  DescribeCommon(t);
  t.Field("size", &BoxCollider::size);
}

ColliderDesc BoxCollider::Shape(glm::vec3 scale) const {
  ColliderDesc d;
  d.kind = ShapeKind::Box;
  // A mirrored scale counts as positive, and a flat side keeps 1e-3 because BuildColliderShape
  // rejects zero.
  d.halfExtents = glm::max(glm::abs(size * scale) * 0.5f, glm::vec3(1e-3f));
  return d;
}

}  // namespace rr
