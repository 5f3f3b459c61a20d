/*
 * Turns widget rectangles from canvas units into pixel quads and pointer targets, applying the
 * scale and limits that the tree walk put in the context.
 */
#include "platform/ui/Widget.h"

namespace rr {

Quad2D UiDrawContext::MakeQuad(const Rect& rect, glm::vec4 color, std::shared_ptr<const Image> image) const {
  Quad2D q;
  q.min = rect.min * scale;
  q.max = rect.max * scale;
  q.color = color;
  q.color.a *= alpha;
  q.image = std::move(image);
  return q;
}

void UiDrawContext::Fill(const Rect& rect, glm::vec4 color, std::shared_ptr<const Image> image) const {
  Quad2D q = MakeQuad(rect, color, std::move(image));
  // Tests the faded alpha, so a solid colour under a group of alpha 0 adds no quad.
  if (q.color.a > 0.0f) list->quads.push_back(std::move(q));
}

void UiDrawContext::Hit(Widget& widget, const Rect& rect, int part, bool overlayTarget) const {
  if (!blocksInput) return;
  (overlayTarget ? overlayHits : hits)->push_back({rect.Scaled(scale), &widget.GetNode(), &widget, part, scale});
}

}  // namespace rr
