/*
 * Narrows the draw context for a subtree: alpha multiplies, so 0.5 inside 0.5 gives 0.25, and the
 * switches are ANDed, so a nested group cannot restore what an outer one turned off.
 */
#include "platform/ui/CanvasGroup.h"

#include <algorithm>

namespace rr {

RR_REGISTER(CanvasGroup)

void CanvasGroup::Describe(TypeBuilder<CanvasGroup>& t) {
  t.Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksInput", &CanvasGroup::blocksInput);
  RegisterUiArgumentType<CanvasGroup>();
}

void CanvasGroup::Enter(UiDrawContext& context) {
  context.alpha *= std::clamp(alpha, 0.0f, 1.0f);
  context.interactable = context.interactable && interactable;
  context.blocksInput = context.blocksInput && blocksInput;
}

}  // namespace rr
