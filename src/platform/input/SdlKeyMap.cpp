#include "platform/input/SdlKeyMap.h"

#include "platform/input/KeyCode.h"

namespace rr {
namespace {

struct KeyPair {
  SDL_Keycode sdl;
  KeyCode code;
};

const KeyPair kSpecialKeys[] = {
    {SDLK_KP_0, KeyCode::Keypad0}, {SDLK_KP_1, KeyCode::Keypad1}, {SDLK_KP_2, KeyCode::Keypad2},
    {SDLK_KP_3, KeyCode::Keypad3}, {SDLK_KP_4, KeyCode::Keypad4}, {SDLK_KP_5, KeyCode::Keypad5},
    {SDLK_KP_6, KeyCode::Keypad6}, {SDLK_KP_7, KeyCode::Keypad7}, {SDLK_KP_8, KeyCode::Keypad8},
    {SDLK_KP_9, KeyCode::Keypad9}, {SDLK_KP_PERIOD, KeyCode::KeypadPeriod},
    {SDLK_KP_DIVIDE, KeyCode::KeypadDivide}, {SDLK_KP_MULTIPLY, KeyCode::KeypadMultiply},
    {SDLK_KP_MINUS, KeyCode::KeypadMinus}, {SDLK_KP_PLUS, KeyCode::KeypadPlus},
    {SDLK_KP_ENTER, KeyCode::KeypadEnter}, {SDLK_KP_EQUALS, KeyCode::KeypadEquals},
    {SDLK_UP, KeyCode::UpArrow}, {SDLK_DOWN, KeyCode::DownArrow},
    {SDLK_RIGHT, KeyCode::RightArrow}, {SDLK_LEFT, KeyCode::LeftArrow},
    {SDLK_INSERT, KeyCode::Insert}, {SDLK_HOME, KeyCode::Home}, {SDLK_END, KeyCode::End},
    {SDLK_PAGEUP, KeyCode::PageUp}, {SDLK_PAGEDOWN, KeyCode::PageDown},
    {SDLK_F1, KeyCode::F1}, {SDLK_F2, KeyCode::F2}, {SDLK_F3, KeyCode::F3},
    {SDLK_F4, KeyCode::F4}, {SDLK_F5, KeyCode::F5}, {SDLK_F6, KeyCode::F6},
    {SDLK_F7, KeyCode::F7}, {SDLK_F8, KeyCode::F8}, {SDLK_F9, KeyCode::F9},
    {SDLK_F10, KeyCode::F10}, {SDLK_F11, KeyCode::F11}, {SDLK_F12, KeyCode::F12},
    {SDLK_F13, KeyCode::F13}, {SDLK_F14, KeyCode::F14}, {SDLK_F15, KeyCode::F15},
    {SDLK_NUMLOCKCLEAR, KeyCode::Numlock}, {SDLK_CAPSLOCK, KeyCode::CapsLock},
    {SDLK_SCROLLLOCK, KeyCode::ScrollLock}, {SDLK_RSHIFT, KeyCode::RightShift},
    {SDLK_LSHIFT, KeyCode::LeftShift}, {SDLK_RCTRL, KeyCode::RightControl},
    {SDLK_LCTRL, KeyCode::LeftControl}, {SDLK_RALT, KeyCode::RightAlt},
    {SDLK_LALT, KeyCode::LeftAlt},
    // SDL has one name for the command and the windows keys; the command codes serve both.
    {SDLK_RGUI, KeyCode::RightCommand}, {SDLK_LGUI, KeyCode::LeftCommand},
    {SDLK_MODE, KeyCode::AltGr}, {SDLK_HELP, KeyCode::Help}, {SDLK_PRINTSCREEN, KeyCode::Print},
    {SDLK_SYSREQ, KeyCode::SysReq}, {SDLK_PAUSE, KeyCode::Pause}, {SDLK_MENU, KeyCode::Menu},
    {SDLK_APPLICATION, KeyCode::Menu}, {SDLK_CLEAR, KeyCode::Clear},
    // The phone's back button leaves menus the way Escape does on desktop.
    {SDLK_AC_BACK, KeyCode::Escape},
};

}  // namespace

int KeyCodeFromSdlKey(SDL_Keycode key, SDL_Scancode scancode) {
  // SDL's printable keys are their ASCII codes, as in the game's numbering; capitals never come.
  if (key >= 8 && key <= 127 && !(key >= 'A' && key <= 'Z') && KeyCodeHasName(key)) return key;
  for (const KeyPair& pair : kSpecialKeys)
    if (pair.sdl == key) return ToInt(pair.code);
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
    return ToInt(KeyCode::A) + (scancode - SDL_SCANCODE_A);
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
    return ToInt(KeyCode::Alpha1) + (scancode - SDL_SCANCODE_1);
  if (scancode == SDL_SCANCODE_0) return ToInt(KeyCode::Alpha0);
  return ToInt(KeyCode::None);
}

int KeyCodeFromSdlMouseButton(int sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return MouseButtonCode(0);
    case SDL_BUTTON_RIGHT: return MouseButtonCode(1);
    case SDL_BUTTON_MIDDLE: return MouseButtonCode(2);
    case SDL_BUTTON_X1: return MouseButtonCode(3);
    case SDL_BUTTON_X2: return MouseButtonCode(4);
    case 6: return MouseButtonCode(5);
    case 7: return MouseButtonCode(6);
    default: return ToInt(KeyCode::None);
  }
}

int JoystickButtonFromSdl(int sdlControllerButton) {
  // SDL's controller buttons A, B, X, Y, back, guide, start, sticks, shoulders, pad, misc and
  // paddles are 0 to 19 already; the touchpad press (20) has no code.
  if (sdlControllerButton >= 0 && sdlControllerButton < kJoystickButtons) return sdlControllerButton;
  return -1;
}

}  // namespace rr
