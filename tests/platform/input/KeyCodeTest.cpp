/*
 * Checks key codes against a table of numbers and labels built independently of the engine's own.
 * ExpectedNames supplies that table to the label tests, which go from code to label and back, and
 * to the SDL test for the printable keys. Keys that SDL numbers differently, mouse buttons and
 * controller buttons are pinned by explicit pairs. Stored bindings depend on these numbers, so a
 * changed expectation here means a changed meaning for a saved code.
 */
#include "platform/input/KeyCode.h"
#include "platform/input/SdlKeyMap.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace rr {
namespace {

// The key-binding numbering written out by hand, so that a slip in the engine's table shows.
std::map<int, std::string> ExpectedNames() {
  std::map<int, std::string> n = {{0, "None"},     {8, "Backspace"}, {9, "Tab"},
                                  {12, "Clear"},   {13, "Return"},   {19, "Pause"},
                                  {27, "Escape"},  {32, "Space"},    {127, "Delete"}};
  for (int d = 0; d <= 9; ++d) n[48 + d] = "Alpha" + std::to_string(d);
  // Letters have the codes of the lowercase characters but uppercase labels: c = 22 gives 119,
  // "W". The uppercase codes 65 to 90 stay unnamed.
  for (int c = 0; c < 26; ++c) n[97 + c] = std::string(1, static_cast<char>('A' + c));
  const std::vector<std::string> p1 = {"Exclaim", "DoubleQuote", "Hash", "Dollar", "Percent",
                                       "Ampersand", "Quote", "LeftParen", "RightParen", "Asterisk",
                                       "Plus", "Comma", "Minus", "Period", "Slash"};
  // The lists fill the gaps between digits and letters by position, so the order of names matters:
  // these 15 cover 33 to 47, and the next three lists cover 58 to 64, 91 to 96 and 123 to 126.
  for (size_t i = 0; i < p1.size(); ++i) n[33 + static_cast<int>(i)] = p1[i];
  const std::vector<std::string> p2 = {"Colon", "Semicolon", "Less", "Equals", "Greater", "Question", "At"};
  for (size_t i = 0; i < p2.size(); ++i) n[58 + static_cast<int>(i)] = p2[i];
  const std::vector<std::string> p3 = {"LeftBracket", "Backslash", "RightBracket", "Caret", "Underscore", "BackQuote"};
  for (size_t i = 0; i < p3.size(); ++i) n[91 + static_cast<int>(i)] = p3[i];
  const std::vector<std::string> p4 = {"LeftCurlyBracket", "Pipe", "RightCurlyBracket", "Tilde"};
  for (size_t i = 0; i < p4.size(); ++i) n[123 + static_cast<int>(i)] = p4[i];
  for (int d = 0; d <= 9; ++d) n[256 + d] = "Keypad" + std::to_string(d);
  const std::vector<std::string> k = {"KeypadPeriod", "KeypadDivide", "KeypadMultiply", "KeypadMinus",
                                      "KeypadPlus", "KeypadEnter", "KeypadEquals", "UpArrow", "DownArrow",
                                      "RightArrow", "LeftArrow", "Insert", "Home", "End", "PageUp", "PageDown"};
  // Sixteen names cover 266 to 281, right up to the function keys: UpArrow at index 7 is 273 and
  // PageDown is 281.
  for (size_t i = 0; i < k.size(); ++i) n[266 + static_cast<int>(i)] = k[i];
  // Counting starts at F1, so the base is 281: F1 is 282 and F15 is 296.
  for (int f = 1; f <= 15; ++f) n[281 + f] = "F" + std::to_string(f);
  const std::map<int, std::string> sys = {
      {300, "Numlock"},     {301, "CapsLock"},    {302, "ScrollLock"},  {303, "RightShift"},
      {304, "LeftShift"},   {305, "RightControl"}, {306, "LeftControl"}, {307, "RightAlt"},
      {308, "LeftAlt"},     {309, "RightCommand"}, {310, "LeftCommand"}, {311, "LeftWindows"},
      {312, "RightWindows"}, {313, "AltGr"},      {315, "Help"},        {316, "Print"},
      {317, "SysReq"},      {318, "Break"},       {319, "Menu"}};
  // insert keeps an entry that already exists, but none of these codes has been set above, so they
  // all go in.
  n.insert(sys.begin(), sys.end());
  for (int m = 0; m <= 6; ++m) n[323 + m] = "Mouse" + std::to_string(m);
  for (int b = 0; b <= 19; ++b) n[330 + b] = "JoystickButton" + std::to_string(b);
  // Each numbered joystick has a block of 20 codes. The last, joystick 8 button 19, is 350 + 140 +
  // 19 = 509.
  for (int j = 1; j <= 8; ++j)
    for (int b = 0; b <= 19; ++b)
      n[350 + 20 * (j - 1) + b] = "Joystick" + std::to_string(j) + "Button" + std::to_string(b);
  return n;
}

TEST(KeyCode, EveryNamedCodeShowsItsLabelAndReadsBack) {
  const auto expected = ExpectedNames();
  for (const auto& [code, name] : expected) {
    EXPECT_EQ(KeyCodeLabel(code), name) << "code " << code;
    EXPECT_EQ(KeyCodeFromLabel(name), code) << name;
  }
  // std::map iterates in key order, so this list is ascending without sorting, and comparing whole
  // vectors also catches a code the engine names in excess.
  std::vector<int> codes;
  for (const auto& entry : expected) codes.push_back(entry.first);
  EXPECT_EQ(NamedKeyCodes(), codes) << "named codes, ascending, and nothing else";
}

TEST(KeyCode, UnnamedNumbersShowAsTheNumber) {
  // Mostly gaps and values just beyond a named range, such as 297 after F15 and 510 after the last
  // joystick button.
  for (int code : {1, 7, 65, 90, 128, 255, 297, 314, 320, 322, 510, 1000, -3})
    EXPECT_EQ(KeyCodeLabel(code), std::to_string(code));
  EXPECT_EQ(KeyCodeLabel(KeyCode::W), "W");
  EXPECT_EQ(ToInt(KeyCode::W), 119);
  // 330 + 20 * 2 + 5 = 375, which agrees with the 350 + 20 * (j - 1) + b of the table.
  EXPECT_EQ(JoystickButtonCode(2, 5), 375);
  EXPECT_EQ(KeyCodeLabel(JoystickButtonCode(2, 5)), "Joystick2Button5");
}

TEST(KeyCode, LabelsAcceptAliasesAndNumbers) {
  // Aliases are only read, not shown: 310 has the label "LeftCommand".
  EXPECT_EQ(KeyCodeFromLabel("LeftMeta"), 310);
  EXPECT_EQ(KeyCodeFromLabel("RightApple"), 309);
  EXPECT_EQ(KeyCodeFromLabel("65"), 65);
  // Numbers as text are limited to the code range, so 510 is refused although KeyCodeLabel prints
  // it. Refusal is nullopt and not 0, since 0 is the valid code of "None".
  EXPECT_EQ(KeyCodeFromLabel("510"), std::nullopt);
  EXPECT_EQ(KeyCodeFromLabel("space"), std::nullopt) << "labels are case-sensitive";
  EXPECT_EQ(KeyCodeFromLabel(""), std::nullopt);
}

TEST(SdlKeyMap, EveryKeyboardCodeMapsFromItsSdlKey) {
  // Printable keys: SDL's key is the character itself.
  for (const auto& [code, name] : ExpectedNames()) {
    // Leaves out None and the codes from 256 up, which SDL numbers differently; the table below
    // covers keyboard keys among those.
    if (code < 8 || code > 127) continue;
    // An unknown scancode rules out the fallback by position, so the SDL key alone must give the
    // code.
    EXPECT_EQ(KeyCodeFromSdlKey(code, SDL_SCANCODE_UNKNOWN), code) << name;
  }
  // Android's back key counts as Escape, and a key with no code of its own, such as volume up,
  // gives 0.
  const std::vector<std::pair<SDL_Keycode, int>> special = {
      {SDLK_KP_0, 256}, {SDLK_KP_5, 261}, {SDLK_KP_9, 265}, {SDLK_KP_PERIOD, 266},
      {SDLK_KP_DIVIDE, 267}, {SDLK_KP_MULTIPLY, 268}, {SDLK_KP_MINUS, 269}, {SDLK_KP_PLUS, 270},
      {SDLK_KP_ENTER, 271}, {SDLK_KP_EQUALS, 272}, {SDLK_UP, 273}, {SDLK_DOWN, 274},
      {SDLK_RIGHT, 275}, {SDLK_LEFT, 276}, {SDLK_INSERT, 277}, {SDLK_HOME, 278}, {SDLK_END, 279},
      {SDLK_PAGEUP, 280}, {SDLK_PAGEDOWN, 281}, {SDLK_F1, 282}, {SDLK_F12, 293}, {SDLK_F13, 294},
      {SDLK_F15, 296}, {SDLK_NUMLOCKCLEAR, 300}, {SDLK_CAPSLOCK, 301}, {SDLK_SCROLLLOCK, 302},
      {SDLK_RSHIFT, 303}, {SDLK_LSHIFT, 304}, {SDLK_RCTRL, 305}, {SDLK_LCTRL, 306},
      {SDLK_RALT, 307}, {SDLK_LALT, 308}, {SDLK_RGUI, 309}, {SDLK_LGUI, 310}, {SDLK_MODE, 313},
      {SDLK_HELP, 315}, {SDLK_PRINTSCREEN, 316}, {SDLK_SYSREQ, 317}, {SDLK_MENU, 319},
      {SDLK_PAUSE, 19}, {SDLK_CLEAR, 12}, {SDLK_AC_BACK, 27}, {SDLK_VOLUMEUP, 0}};
  for (const auto& [sdl, code] : special)
    EXPECT_EQ(KeyCodeFromSdlKey(sdl, SDL_SCANCODE_UNKNOWN), code) << "SDL key " << sdl;
  // A layout without Latin letters still reaches the letter keys by position.
  EXPECT_EQ(KeyCodeFromSdlKey(0x0444 /* Cyrillic ef */, SDL_SCANCODE_A), 97);
  EXPECT_EQ(KeyCodeFromSdlKey(0x0444, SDL_SCANCODE_0), 48);
}

TEST(SdlKeyMap, MouseAndControllerButtons) {
  EXPECT_EQ(KeyCodeFromSdlMouseButton(SDL_BUTTON_LEFT), 323);
  // SDL numbers the middle button 2 and the right one 3, while here right comes before middle, so
  // these two swap. The others are 322 plus SDL's number.
  EXPECT_EQ(KeyCodeFromSdlMouseButton(SDL_BUTTON_RIGHT), 324);
  EXPECT_EQ(KeyCodeFromSdlMouseButton(SDL_BUTTON_MIDDLE), 325);
  EXPECT_EQ(KeyCodeFromSdlMouseButton(SDL_BUTTON_X1), 326);
  EXPECT_EQ(KeyCodeFromSdlMouseButton(SDL_BUTTON_X2), 327);
  EXPECT_EQ(KeyCodeFromSdlMouseButton(7), 329);
  // Adding 322 would give 330, which is already JoystickButton0, so button 8 has to map to
  // nothing.
  EXPECT_EQ(KeyCodeFromSdlMouseButton(8), 0);
  EXPECT_EQ(JoystickButtonFromSdl(SDL_CONTROLLER_BUTTON_A), 0);
  EXPECT_EQ(JoystickButtonFromSdl(SDL_CONTROLLER_BUTTON_PADDLE4), 19);
  // No button is -1 because 0 is a real one. Numbers stop at 19, as 20 would fall into the next
  // joystick's block.
  EXPECT_EQ(JoystickButtonFromSdl(SDL_CONTROLLER_BUTTON_TOUCHPAD), -1);
}

}  // namespace
}  // namespace rr
