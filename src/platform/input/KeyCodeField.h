#pragma once
// Key codes in content: authored as their label ("W", "Space", "Mouse0", "Joystick1Button2") or
// as a number 0 to 509, and written back as the label.
#include "platform/engine/FieldTraits.h"
#include "platform/input/KeyCode.h"

namespace rr {

/// JSON behaviour of a key-code field.
template <>
struct FieldTraits<KeyCode> {
  static const char* Name() { return "key code"; }
  static nlohmann::json Read(KeyCode v) {
    if (KeyCodeHasName(ToInt(v))) return KeyCodeLabel(v);
    return ToInt(v);
  }
  static std::string Write(KeyCode& v, const nlohmann::json& j, LoadContext&, const std::string&) {
    std::optional<int> code;
    if (j.is_string()) code = KeyCodeFromLabel(j.get<std::string>());
    else if (j.is_number_integer() && j.get<long long>() >= 0 && j.get<long long>() <= kMaxKeyCode)
      code = static_cast<int>(j.get<long long>());
    if (!code) return "expected a key code label (W, Space, UpArrow, Mouse0, Joystick1Button2) or a number 0 to 509, got " + j.dump();
    v = static_cast<KeyCode>(*code);
    return "";
  }
  static void Copy(KeyCode s, KeyCode& d, const CloneMap&) { d = s; }
};

}  // namespace rr
