/*
 * Remembers the wanted lock and visibility in one shared static, which the getters read without
 * asking SDL, and forwards a change to SDL when its video subsystem is running.
 */
#include "platform/input/Cursor.h"

#include <SDL.h>

namespace rr {
namespace {
struct CursorState {
  bool locked = false;
  bool visible = true;
};
CursorState& State() {
  static CursorState s;
  return s;
}
bool HasVideo() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }
}  // namespace

void Cursor::SetLocked(bool locked) {
  State().locked = locked;
  if (!HasVideo()) return;
  // The grab needs a current GL window, while relative mode below does not.
  if (SDL_Window* window = SDL_GL_GetCurrentWindow()) SDL_SetWindowGrab(window, locked ? SDL_TRUE : SDL_FALSE);
  SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE);
}

bool Cursor::Locked() { return State().locked; }

void Cursor::SetVisible(bool visible) {
  State().visible = visible;
  if (HasVideo()) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

bool Cursor::Visible() { return State().visible; }

}  // namespace rr
