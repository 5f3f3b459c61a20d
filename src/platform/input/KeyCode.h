#pragma once
// The game's key codes. These numbers are what the key-binding file stores, so they never change:
// keyboard keys, then mouse buttons 323 to 329, then joystick buttons 330 to 509.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rr {

/// Named key codes; the enumerator names are the labels a binding shows.
enum class KeyCode : int {
  None = 0,
  Backspace = 8, Tab = 9, Clear = 12, Return = 13, Pause = 19, Escape = 27, Space = 32,
  Exclaim = 33, DoubleQuote, Hash, Dollar, Percent, Ampersand, Quote, LeftParen, RightParen,
  Asterisk, Plus, Comma, Minus, Period, Slash,
  Alpha0 = 48, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Colon = 58, Semicolon, Less, Equals, Greater, Question, At,
  LeftBracket = 91, Backslash, RightBracket, Caret, Underscore, BackQuote,
  A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  LeftCurlyBracket = 123, Pipe, RightCurlyBracket, Tilde, Delete = 127,
  Keypad0 = 256, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
  KeypadPeriod = 266, KeypadDivide, KeypadMultiply, KeypadMinus, KeypadPlus, KeypadEnter,
  KeypadEquals,
  UpArrow = 273, DownArrow, RightArrow, LeftArrow, Insert, Home, End, PageUp, PageDown,
  F1 = 282, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, F13, F14, F15,
  Numlock = 300, CapsLock, ScrollLock, RightShift, LeftShift, RightControl, LeftControl,
  RightAlt, LeftAlt, RightCommand, LeftCommand, LeftWindows, RightWindows, AltGr,
  Help = 315, Print, SysReq, Break, Menu,
  Mouse0 = 323, Mouse1, Mouse2, Mouse3, Mouse4, Mouse5, Mouse6,
  JoystickButton0 = 330,   ///< button 0 of any joystick; button b of any joystick is 330 + b
  Joystick1Button0 = 350,  ///< button b of joystick n is JoystickButtonCode(n, b)
};

/// Highest key code of the numbering (button 19 of joystick 8).
constexpr int kMaxKeyCode = 509;
/// Buttons per joystick in the numbering.
constexpr int kJoystickButtons = 20;
/// Joysticks with their own codes (1 to 8).
constexpr int kJoysticks = 8;

/// The code as its number.
constexpr int ToInt(KeyCode code) { return static_cast<int>(code); }
/// Code of button `button` (0 to 19) of joystick `joystick` (1 to 8), or of any joystick with 0.
constexpr int JoystickButtonCode(int joystick, int button) {
  return joystick == 0 ? 330 + button : 350 + kJoystickButtons * (joystick - 1) + button;
}
/// Code of mouse button `button` (0 left, 1 right, 2 middle, 3 to 6 extra).
constexpr int MouseButtonCode(int button) { return 323 + button; }

/// The label of a code: its name as listed, or the number itself for a code without a name.
std::string KeyCodeLabel(int code);
/// The label of a named code.
inline std::string KeyCodeLabel(KeyCode code) { return KeyCodeLabel(ToInt(code)); }
/// True if the code has a name (shown as a word, not a number).
bool KeyCodeHasName(int code);
/// Every named code in ascending order (the order a key wait scans).
const std::vector<int>& NamedKeyCodes();
/// The code of a label ("Space", "A", "Joystick2Button5", also "LeftMeta"/"LeftApple" for 310),
/// or of a decimal number 0 to 509; empty if neither.
std::optional<int> KeyCodeFromLabel(std::string_view label);

}  // namespace rr
