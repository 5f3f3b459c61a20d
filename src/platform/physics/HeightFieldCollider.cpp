/*
 * Turns the authored samples into a height-field description with the scale already worked into
 * spacing and heights.
 */
#include "platform/physics/HeightFieldCollider.h"

#include <algorithm>
#include <cmath>

namespace rr {

RR_REGISTER(HeightFieldCollider)

void HeightFieldCollider::Describe(TypeBuilder<HeightFieldCollider>& t) {
  DescribeCommon(t);
  t.Field("columns", &HeightFieldCollider::columns).Field("rows", &HeightFieldCollider::rows).Field("cellSize", &HeightFieldCollider::cellSize).Field("heights", &HeightFieldCollider::heights);
}

ColliderDesc HeightFieldCollider::Shape(glm::vec3 scale) const {
  ColliderDesc d;
  d.kind = ShapeKind::HeightField;
  d.columns = columns;
  d.rows = rows;
  // Spacing drops the sign of the scale, heights keep it: scale (-2, -1, 3) makes spacing 1 x 1
  // into 2 x 3 and height 4 into -4.
  d.cellSize = cellSize * glm::vec2(std::abs(scale.x), std::abs(scale.z));
  d.heights.reserve(heights.size());
  for (float h : heights) d.heights.push_back(h * scale.y);
  return d;
}

}  // namespace rr
