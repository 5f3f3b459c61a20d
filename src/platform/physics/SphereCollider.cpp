/*
 * Describes a sphere whose radius follows the node's scale.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace rr {

RR_REGISTER(SphereCollider)

void SphereCollider::Describe(TypeBuilder<SphereCollider>& t) {
  DescribeCommon(t);
  t.Field("radius", &SphereCollider::radius);
}

ColliderDesc SphereCollider::Shape(glm::vec3 scale) const {
  ColliderDesc d;
  d.kind = ShapeKind::Sphere;
  glm::vec3 s = glm::abs(scale);
  // The largest axis wins: radius 0.5 at scale (1, -3, 2) gives 1.5, and zero scale gives 0.001.
  d.radius = std::max(1e-3f, radius * std::max({s.x, s.y, s.z}));
  return d;
}

}  // namespace rr
