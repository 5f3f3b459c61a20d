#include "platform/ui/Selectable.h"

namespace rr {

glm::vec4 Selectable::StateTint() const {
  if (!IsInteractable()) return colors.disabled;
  if (pressed_) return colors.pressed;
  if (hovered_) return colors.highlighted;
  return colors.normal;
}

}  // namespace rr
