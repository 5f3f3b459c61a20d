/*
 * Translates between key codes and their text labels in both directions. The names come from a
 * table of runs of consecutive codes, plus joystick names put together from numbers, and are laid
 * out once in an array indexed by code that the functions here share. A code without a name is
 * written as its decimal number, which KeyCodeFromLabel reads back.
 */
#include "platform/input/KeyCode.h"

#include <array>
#include <charconv>

namespace rr {
namespace {

// Codes follow from position: in the run from 32, "Alpha0" is 16 places after "Space" and so has
// code 48. A name inserted in the middle would shift all those after it.
struct NamedRun {
  int first;                                // code of the first name
  std::initializer_list<const char*> names; // consecutive codes from `first`
};

// The keyboard and mouse names; joystick names are built from their numbers.
const NamedRun kRuns[] = {
    {0, {"None"}},
    {8, {"Backspace", "Tab"}},
    {12, {"Clear", "Return"}},
    {19, {"Pause"}},
    {27, {"Escape"}},
    {32, {"Space", "Exclaim", "DoubleQuote", "Hash", "Dollar", "Percent", "Ampersand", "Quote",
          "LeftParen", "RightParen", "Asterisk", "Plus", "Comma", "Minus", "Period", "Slash",
          "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8",
          "Alpha9", "Colon", "Semicolon", "Less", "Equals", "Greater", "Question", "At"}},
    {91, {"LeftBracket", "Backslash", "RightBracket", "Caret", "Underscore", "BackQuote",
          "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R",
          "S", "T", "U", "V", "W", "X", "Y", "Z", "LeftCurlyBracket", "Pipe", "RightCurlyBracket",
          "Tilde", "Delete"}},
    {256, {"Keypad0", "Keypad1", "Keypad2", "Keypad3", "Keypad4", "Keypad5", "Keypad6", "Keypad7",
           "Keypad8", "Keypad9", "KeypadPeriod", "KeypadDivide", "KeypadMultiply", "KeypadMinus",
           "KeypadPlus", "KeypadEnter", "KeypadEquals", "UpArrow", "DownArrow", "RightArrow",
           "LeftArrow", "Insert", "Home", "End", "PageUp", "PageDown", "F1", "F2", "F3", "F4", "F5",
           "F6", "F7", "F8", "F9", "F10", "F11", "F12", "F13", "F14", "F15"}},
    {300, {"Numlock", "CapsLock", "ScrollLock", "RightShift", "LeftShift", "RightControl",
           "LeftControl", "RightAlt", "LeftAlt", "RightCommand", "LeftCommand", "LeftWindows",
           "RightWindows", "AltGr"}},
    {315, {"Help", "Print", "SysReq", "Break", "Menu"}},
    {323, {"Mouse0", "Mouse1", "Mouse2", "Mouse3", "Mouse4", "Mouse5", "Mouse6"}},
};

// Other names some players and files use for the command keys; labels show the listed ones.
struct Alias {
  const char* name;
  int code;
};
// Used for reading only: "RightMeta" gives 309, whose label is "RightCommand".
const Alias kAliases[] = {{"RightMeta", 309}, {"RightApple", 309}, {"LeftMeta", 310},
                          {"LeftApple", 310}};

// Built at the first call and kept for the program's life. Codes that no run or joystick button
// fills stay empty strings, which is how the functions below recognise a code without a name.
const std::array<std::string, kMaxKeyCode + 1>& Names() {
  static const std::array<std::string, kMaxKeyCode + 1> names = [] {
    std::array<std::string, kMaxKeyCode + 1> n;
    for (const NamedRun& run : kRuns) {
      int code = run.first;
      for (const char* name : run.names) n[code++] = name;
    }
    for (int b = 0; b < kJoystickButtons; ++b) {
      // Joystick 0 gives the names without a joystick number: "JoystickButton3" beside
      // "Joystick1Button3".
      n[JoystickButtonCode(0, b)] = "JoystickButton" + std::to_string(b);
      for (int j = 1; j <= kJoysticks; ++j)
        n[JoystickButtonCode(j, b)] =
            "Joystick" + std::to_string(j) + "Button" + std::to_string(b);
    }
    return n;
  }();
  return names;
}

}  // namespace

std::string KeyCodeLabel(int code) {
  if (KeyCodeHasName(code)) return Names()[code];
  return std::to_string(code);
}

// The range test must come first, as it guards the array index for KeyCodeLabel too.
bool KeyCodeHasName(int code) {
  return code >= 0 && code <= kMaxKeyCode && !Names()[code].empty();
}

// In ascending order, starting with 0, "None".
const std::vector<int>& NamedKeyCodes() {
  static const std::vector<int> codes = [] {
    std::vector<int> c;
    for (int code = 0; code <= kMaxKeyCode; ++code)
      if (KeyCodeHasName(code)) c.push_back(code);
    return c;
  }();
  return codes;
}

std::optional<int> KeyCodeFromLabel(std::string_view label) {
  // Exact names go first, then aliases, then numbers. Case counts. Empty names are skipped, or an
  // empty label would match the first code without a name.
  const auto& names = Names();
  for (int code = 0; code <= kMaxKeyCode; ++code)
    if (!names[code].empty() && names[code] == label) return code;
  for (const Alias& alias : kAliases)
    if (label == alias.name) return alias.code;
  // The number must fill the whole label, so "5x" is refused. "5" is code 5, not the digit key,
  // which is "Alpha5" with code 53.
  int value = 0;
  auto [end, ec] = std::from_chars(label.data(), label.data() + label.size(), value);
  if (ec == std::errc() && end == label.data() + label.size() && !label.empty() && value >= 0 &&
      value <= kMaxKeyCode)
    return value;
  return std::nullopt;
}

}  // namespace rr
