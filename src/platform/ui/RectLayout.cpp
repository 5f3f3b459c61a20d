#include "platform/ui/RectLayout.h"

namespace rr {

Rect RectLayout::Resolve(const Rect& parent) const {
  const glm::vec2 parentSize = parent.Size();
  const glm::vec2 spanMin = parent.min + anchorMin * parentSize;
  const glm::vec2 spanMax = parent.min + anchorMax * parentSize;
  return {spanMin + position - pivot * size, spanMax + position + (glm::vec2(1.0f) - pivot) * size};
}

RectLayout RectLayout::Stretch() { return {glm::vec2(0.0f), glm::vec2(1.0f), glm::vec2(0.5f), glm::vec2(0.0f), glm::vec2(0.0f)}; }

RectLayout RectLayout::At(glm::vec2 anchorAndPivot, glm::vec2 position, glm::vec2 size) {
  return {anchorAndPivot, anchorAndPivot, anchorAndPivot, position, size};
}

}  // namespace rr
