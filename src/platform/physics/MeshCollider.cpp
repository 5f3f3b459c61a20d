/*
 * Turns the authored triangles into a mesh description, with the scale applied to each vertex and
 * the indices made unsigned.
 */
#include "platform/physics/MeshCollider.h"

#include <algorithm>
#include <cmath>

namespace rr {

RR_REGISTER(MeshCollider)

void MeshCollider::Describe(TypeBuilder<MeshCollider>& t) {
  DescribeCommon(t);
  t.Field("vertices", &MeshCollider::vertices).Field("indices", &MeshCollider::indices).Field("convex", &MeshCollider::convex);
}

ColliderDesc MeshCollider::Shape(glm::vec3 scale) const {
  ColliderDesc d;
  d.kind = ShapeKind::Mesh;
  d.convex = convex;
  d.vertices.reserve(vertices.size());
  for (const glm::vec3& v : vertices) d.vertices.push_back(v * scale);
  d.indices.reserve(indices.size());
  // Every negative index becomes the one largest value, so -1 and -7 alike stay recognisable as
  // out of range.
  for (int i : indices) d.indices.push_back(i < 0 ? 0xffffffffu : static_cast<std::uint32_t>(i));
  return d;
}

}  // namespace rr
