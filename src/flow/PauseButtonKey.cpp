/*
 * Turns the pause key and focus loss into presses of the HUD's pause button, and does nothing
 * while that button is missing, disabled or hidden.
 */
#include "flow/PauseButtonKey.h"

#include "flow/PauseKey.h"
#include "platform/engine/FieldTraits.h"
#include "platform/scene/SceneSystem.h"
#include "platform/ui/Button.h"

namespace rr {

void PauseButtonKey::Describe(TypeBuilder<PauseButtonKey>& t) {
  t.Field("button", &PauseButtonKey::button).Field("pausedPanel", &PauseButtonKey::pausedPanel);
}
RR_REGISTER(PauseButtonKey)

void PauseButtonKey::Enabled() {
  focusLost = ScopedConnection<>(Scenes::OnFocusLost(), [this] { FocusLost(); });
}

void PauseButtonKey::Disabled() { focusLost.Reset(); }

bool PauseButtonKey::ButtonShown() const {
  const Button* b = button.Get();
  return b && b->IsActiveAndEnabled() && b->GetNode().ActiveInHierarchy();
}

void PauseButtonKey::EveryFrame() {
  if (PauseKey::WentDown() && ButtonShown()) button->Press();
}

void PauseButtonKey::FocusLost() {
  const Node* panel = pausedPanel.Get();
  // The button toggles, so a press while the panel is showing would resume the game. With no panel
  // assigned, the game counts as unpaused.
  if (ButtonShown() && !(panel && panel->ActiveInHierarchy())) button->Press();
}

}  // namespace rr
