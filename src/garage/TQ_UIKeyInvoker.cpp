#include "garage/TQ_UIKeyInvoker.h"

#include "platform/input/Input.h"
#include "platform/ui/Button.h"

namespace rr {

void TQ_UIKeyInvoker::Describe(TypeBuilder<TQ_UIKeyInvoker>& t) { t.Field("input", &TQ_UIKeyInvoker::input); }
RR_REGISTER(TQ_UIKeyInvoker)

void TQ_UIKeyInvoker::FirstFrame() { button = GetNode().Get<Button>(); }

void TQ_UIKeyInvoker::EveryFrame() {
  Button* b = button.Get();
  if (b && Input::Main().GetButtonDown(input)) b->Press();
}

}  // namespace rr
