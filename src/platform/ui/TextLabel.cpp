#include "platform/ui/TextLabel.h"

namespace rr {

void TextLabel::Draw(UiDrawContext& context, const Rect& rect) {
  TextStyle faded = style;
  faded.color.a *= context.alpha;
  GetFont().Draw(*context.list, text, rect, faded, context.scale);
  if (blocksInput) context.Hit(*this, rect);
}

}  // namespace rr
