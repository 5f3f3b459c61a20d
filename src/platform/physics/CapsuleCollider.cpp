/*
 * Registers the capsule collider's fields and scales them into a radius, whole height and axis for
 * the physics shape.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

namespace rr {

RR_REGISTER(CapsuleCollider)

void CapsuleCollider::Describe(TypeBuilder<CapsuleCollider>& t) {
  DescribeCommon(t);
  t.Field("radius", &CapsuleCollider::radius).Field("height", &CapsuleCollider::height).Field("direction", &CapsuleCollider::direction);
}

ColliderDesc CapsuleCollider::Shape(glm::vec3 scale) const {
  ColliderDesc d;
  d.kind = ShapeKind::Capsule;
  glm::vec3 s = glm::abs(scale);
  d.axis = std::clamp(direction, 0, 2);
  // The larger scale across the axis widens the radius: axis 1 with scale (2, 5, 3) gives 3.
  float across = d.axis == 0 ? std::max(s.y, s.z) : d.axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
  d.radius = std::max(1e-3f, radius * across);
  // Never shorter than its two caps, at which point it is a sphere.
  d.height = std::max(2.0f * d.radius, height * s[d.axis]);
  return d;
}

}  // namespace rr
