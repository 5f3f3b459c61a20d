#pragma once
// Where a UI node sits inside its parent. Canvas units, y down, (0, 0) the parent's top-left:
// the anchors pick a point or span of the parent (0..1 of its size), the pivot is the node's own
// point (0..1 of its size) that `position` moves from the anchors, and `size` is added to the
// anchors' span (with both anchors at one point it is the whole size). A node without a
// RectLayout fills its parent.
#include "platform/engine/Component.h"
#include "platform/engine/TypeBuilder.h"
#include "platform/engine/Rect.h"

namespace rr {

/// A UI node's anchors, pivot, offset and size.
class RectLayout final : public Component {  // final: the UI build knows a layout by its exact type
  RR_TYPE(RectLayout)

 public:
  glm::vec2 anchorMin{0.5f};   ///< 0..1 of the parent, top-left anchor
  glm::vec2 anchorMax{0.5f};   ///< 0..1 of the parent, bottom-right anchor
  glm::vec2 pivot{0.5f};       ///< 0..1 of the node, the point `position` places
  glm::vec2 position{0.0f};    ///< canvas units from the anchors' pivot point
  glm::vec2 size{100.0f};      ///< canvas units added to the anchors' span

  /// The node's rectangle inside the parent's.
  Rect Resolve(const Rect& parent) const;
  /// Fills the parent exactly.
  RectLayout& Stretch();
  /// A fixed size whose pivot and anchors are the same point of the parent.
  RectLayout& At(glm::vec2 anchorAndPivot, glm::vec2 offset, glm::vec2 fixedSize);
  /// The rectangle from the last build, canvas units.
  const Rect& LastRect() const { return lastRect_; }
  /// Set by the tree walk.
  void SetLastRect(const Rect& rect) { lastRect_ = rect; }

 private:
  Rect lastRect_;
};

}  // namespace rr
