/*
 * Places a node's children in a row on enabling and every frame, overwriting their anchors, pivot
 * and position but reading their width.
 */
#include "platform/ui/RowLayout.h"

#include "platform/engine/Node.h"
#include "platform/ui/RectLayout.h"

namespace rr {

void RowLayout::Describe(TypeBuilder<RowLayout>& t) {
  t.Field("spacing", &RowLayout::spacing).Field("padding", &RowLayout::padding);
}
RR_REGISTER(RowLayout)

void RowLayout::Arrange() {
  float x = padding;
  const Node& node = GetNode();
  for (size_t i = 0; i < node.ChildCount(); ++i) {
    Node& child = node.Child(i);
    RectLayout* rect = child.Get<RectLayout>();
    // Skipped children leave no gap: with spacing 10, a hidden child between two 100 wide puts the
    // second at 110.
    if (!child.ActiveSelf() || !rect) continue;
    rect->anchorMin = rect->anchorMax = {0.0f, 0.5f};
    rect->pivot = {0.0f, 0.5f};
    rect->position = {x, 0.0f};
    x += rect->size.x + spacing;
  }
}

}  // namespace rr
