#include "input/InputComponent.h"

#include "platform/engine/FieldTraits.h"
#include "platform/input/Input.h"
#include "platform/input/KeyCodeField.h"
#include "platform/ui/TextLabel.h"

namespace rr {

void InputComponent::Describe(TypeBuilder<InputComponent>& t) {
  t.Field("_buttonText", &InputComponent::_buttonText)
      .Field("_defaultKeyName", &InputComponent::_defaultKeyName)
      .Field("_defaultKeyCode", &InputComponent::_defaultKeyCode)
      .Operation("ButtonSetKey", &InputComponent::ButtonSetKey);
}
RR_REGISTER(InputComponent)

TextLabel* InputComponent::buttonText() const { return _buttonText.Get(); }

void InputComponent::SetLabel(const std::string& text) {
  if (TextLabel* label = _buttonText.Get()) label->SetText(text);
}

void InputComponent::ShowKey(int code) { SetLabel(KeyCodeLabel(code)); }

void InputComponent::ButtonSetKey() {
  if (waiting_) {
    // A second click while waiting starts the wait afresh; the label to restore on Escape is
    // still the key's, not "Press Key".
    StopRoutine(wait_);
  } else if (TextLabel* label = _buttonText.Get()) {
    tmpKey = label->text;
  }
  SetLabel("Press Key");
  waiting_ = true;
  Input::Main().SetKeysCaptured(true);
  wait_ = StartRoutine(KeyWait());
}

void InputComponent::EndWait() {
  waiting_ = false;
  Input::Main().SetKeysCaptured(false);
  wait_ = {};
}

void InputComponent::Disabled() {
  // Hiding the page stops the wait with it; the label must not be left reading "Press Key".
  if (!waiting_) return;
  StopRoutine(wait_);
  EndWait();
  SetLabel(tmpKey);
}

Routine InputComponent::KeyWait() {
  co_await NextFrame();
  for (;;) {
    const Input& input = Input::Main();
    if (input.RawKeyDown(ToInt(KeyCode::Escape))) {
      SetLabel(tmpKey);
      EndWait();
      co_return;
    }
    // The keys are captured for the wait: nothing else saw this frame's. Every code in ascending order, so the highest of keys that went down together wins.
    bool bound = false;
    for (int code : NamedKeyCodes()) {
      if (!input.RawKeyDown(code)) continue;
      keyCode_ = code;
      ShowKey(code);
      bound = true;
    }
    if (bound) {
      EndWait();
      co_return;
    }
    co_await NextFrame();
  }
}

}  // namespace rr
