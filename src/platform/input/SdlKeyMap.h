#pragma once
// Translation from SDL's key, mouse-button and game-controller numbers to the game's key codes.
#include <SDL2/SDL.h>

namespace rr {

/// The game's code for an SDL key; the scancode serves when the layout gives no known key
/// (letters and digits of non-Latin layouts). 0 (None) for keys the numbering lacks.
int KeyCodeFromSdlKey(SDL_Keycode key, SDL_Scancode scancode);
/// The game's mouse-button code (323 to 329) for an SDL mouse button; 0 for others.
/// Left is Mouse0, right Mouse1, middle Mouse2.
int KeyCodeFromSdlMouseButton(int sdlButton);
/// Joystick button index 0 to 19 for an SDL game-controller button; -1 for others.
int JoystickButtonFromSdl(int sdlControllerButton);

}  // namespace rr
