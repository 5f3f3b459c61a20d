/*
 * Turns anchors, pivot, offset and size into a rectangle inside the parent's, with two presets
 * that overwrite all five fields.
 */
#include "platform/ui/RectLayout.h"

namespace rr {

RR_REGISTER(RectLayout)

void RectLayout::Describe(TypeBuilder<RectLayout>& t) {
  t.Field("anchorMin", &RectLayout::anchorMin)
      .Field("anchorMax", &RectLayout::anchorMax)
      .Field("pivot", &RectLayout::pivot)
      .Field("position", &RectLayout::position)
      .Field("size", &RectLayout::size);
}

// The pivot splits `size` between the two sides: in a parent 200 wide from 0, anchors and pivot
// 0.5, position 10 and size 100 give 60 to 160. With anchors 0 and 1, a negative size insets.
Rect RectLayout::Resolve(const Rect& parent) const {
  const glm::vec2 parentSize = parent.Size();
  const glm::vec2 spanMin = parent.min + anchorMin * parentSize;
  const glm::vec2 spanMax = parent.min + anchorMax * parentSize;
  return {spanMin + position - pivot * size, spanMax + position + (glm::vec2(1.0f) - pivot) * size};
}

RectLayout& RectLayout::Stretch() {
  anchorMin = glm::vec2(0.0f);
  anchorMax = glm::vec2(1.0f);
  pivot = glm::vec2(0.5f);
  position = size = glm::vec2(0.0f);
  return *this;
}

RectLayout& RectLayout::At(glm::vec2 anchorAndPivot, glm::vec2 offset, glm::vec2 fixedSize) {
  anchorMin = anchorMax = pivot = anchorAndPivot;
  position = offset;
  size = fixedSize;
  return *this;
}

}  // namespace rr
