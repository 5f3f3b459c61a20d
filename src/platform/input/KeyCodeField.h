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
  static void Read(KeyCode v, JsonOut out) {
    if (KeyCodeHasName(ToInt(v))) out.String(KeyCodeLabel(v));
    else out.Integer(ToInt(v));
  }
  static std::string Write(KeyCode& v, JsonIn j, LoadContext&, const std::string&) {
    std::optional<int> code;
    if (j.IsString()) code = KeyCodeFromLabel(j.String());
    else if (j.IsInteger() && j.Integer() >= 0 && j.Integer() <= kMaxKeyCode) code = static_cast<int>(j.Integer());
    if (!code)
      return "expected a key code label (W, Space, UpArrow, Mouse0, Joystick1Button2) or a number 0 to 509, got " +
             j.Dump();
    v = static_cast<KeyCode>(*code);
    return "";
  }
  static void Copy(KeyCode s, KeyCode& d, const CloneMap&) { d = s; }
};

}  // namespace rr
