#include "platform/ui/CanvasGroup.h"

#include <algorithm>

namespace rr {

void CanvasGroup::Enter(UiDrawContext& context) {
  context.alpha *= std::clamp(alpha, 0.0f, 1.0f);
  context.interactable = context.interactable && interactable;
  context.blocksInput = context.blocksInput && blocksInput;
}

}  // namespace rr
