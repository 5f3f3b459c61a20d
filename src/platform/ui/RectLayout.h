#pragma once
// Where a UI element sits inside its parent. Canvas units, y down, (0, 0) the parent's top-left:
// the anchors pick a point or span of the parent (0..1 of its size), the pivot is the element's
// own point (0..1 of its size) that `position` moves from that anchor, and `size` is added to the
// anchors' span (with both anchors at one point it is the whole size).
#include "platform/ui/Rect.h"

namespace rr {

/// An element's anchors, pivot, offset and size.
struct RectLayout {
  glm::vec2 anchorMin{0.5f};   ///< 0..1 of the parent, top-left anchor
  glm::vec2 anchorMax{0.5f};   ///< 0..1 of the parent, bottom-right anchor
  glm::vec2 pivot{0.5f};       ///< 0..1 of the element, the point `position` places
  glm::vec2 position{0.0f};    ///< canvas units from the anchors' pivot point
  glm::vec2 size{100.0f};      ///< canvas units added to the anchors' span

  /// The element's rectangle inside the parent's.
  Rect Resolve(const Rect& parent) const;
  /// A layout that fills its parent exactly.
  static RectLayout Stretch();
  /// A layout of fixed size whose pivot and anchor are the same point of the parent.
  static RectLayout At(glm::vec2 anchorAndPivot, glm::vec2 position, glm::vec2 size);
};

}  // namespace rr
