#pragma once
// One bindable action on its rebinding button: its name, its default key, the key bound now and
// the label that shows that key's name. ButtonSetKey (the button's click) shows "Press Key" and
// binds the next key, mouse button or joystick button that goes down; Escape cancels and puts the
// old label back. While it waits the input's keys are captured for it, so the key pressed does
// nothing else (no menu key, no pause). A new binding stays in memory until the key-binding
// component saves.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Routine.h"
#include "platform/engine/TypeBuilder.h"
#include "platform/input/KeyCode.h"

namespace rr {

class TextLabel;

/// A bindable action.
class InputComponent : public Component {
  RR_TYPE(InputComponent)
 public:
  /// The label that shows the bound key's name.
  TextLabel* buttonText() const;
  /// The action's name, e.g. "Forward".
  const std::string& defaultKeyName() const { return _defaultKeyName; }
  /// The action's default key.
  int defaultKeyCode() const { return ToInt(_defaultKeyCode); }
  /// The key bound now; 0 (no key) until bindings are loaded or restored.
  int keyCode() const { return keyCode_; }
  /// Binds a key code (the label is the caller's business).
  void keyCode(int code) { keyCode_ = code; }

  /// Starts a rebinding: the label reads "Press Key" until a key goes down or Escape cancels.
  void ButtonSetKey();
  /// True while a rebinding waits for its key.
  bool Waiting() const { return waiting_; }
  /// Shows a key code's name on the label.
  void ShowKey(int code);

  void Disabled() override;

 private:
  Routine KeyWait();
  void SetLabel(const std::string& text);
  void EndWait();

  Handle<TextLabel> _buttonText;
  std::string _defaultKeyName;
  KeyCode _defaultKeyCode = KeyCode::None;
  int keyCode_ = 0;
  RoutineHandle wait_;
  bool waiting_ = false;
  std::string tmpKey;
};

}  // namespace rr
