/*
 * Looks up the button on its own node once, then polls the named input each frame and presses the
 * button when the input goes down.
 */
#include "garage/TQ_UIKeyInvoker.h"

#include "platform/input/Input.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"

namespace rr {

void TQ_UIKeyInvoker::Describe(TypeBuilder<TQ_UIKeyInvoker>& t) { t.Field("input", &TQ_UIKeyInvoker::input); }
RR_REGISTER(TQ_UIKeyInvoker)

void TQ_UIKeyInvoker::FirstFrame() { button = GetNode().Get<Button>(); }

void TQ_UIKeyInvoker::EveryFrame() {
  Button* b = button.Get();
  if (!b || !Input::Main().GetButtonDown(input)) return;
  const UiSystem* ui = Engine::Current().GetSystem<UiSystem>();
  // With no UI system the cover test is skipped and the press goes through.
  if (ui && ui->CoveredBy(*b)) return;
  b->Press();
}

}  // namespace rr
