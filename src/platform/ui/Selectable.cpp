/*
 * Picks a control's tint from its state and clears that state when it is disabled.
 */
#include "platform/ui/Selectable.h"

namespace rr {

RR_REGISTER(ColorBlock)

void ColorBlock::Describe(TypeBuilder<ColorBlock>& t) {
  t.Field("normal", &ColorBlock::normal)
      .Field("highlighted", &ColorBlock::highlighted)
      .Field("pressed", &ColorBlock::pressed)
      .Field("disabled", &ColorBlock::disabled);
}

// The order is the priority: a control that stops being interactable while held shows the disabled
// tint, not the pressed one.
glm::vec4 Selectable::StateTint() const {
  if (!IsInteractable()) return colors.disabled;
  if (pressed_) return colors.pressed;
  if (hovered_ > 0) return colors.highlighted;
  return colors.normal;
}

void Selectable::Disabled() {
  // A hidden control starts fresh when shown again.
  hovered_ = 0;
  pressed_ = false;
}

}  // namespace rr
