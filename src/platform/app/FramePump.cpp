#include "platform/app/FramePump.h"

#include <SDL.h>

#include "platform/app/Window.h"
#include "platform/engine/Time.h"
#include "platform/input/DrivingControls.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneSystem.h"

namespace rr {

void FramePump::BeginFrame() { Input::Main().BeginFrame(); }

void FramePump::PollInput() {
  Input& input = Input::Main();
  if (window && window->IsOpen()) {
    if (window->CursorLocked() != input.CursorLocked()) window->SetCursorLocked(input.CursorLocked());
    if (window->CursorVisible() != input.CursorVisible()) window->SetCursorVisible(input.CursorVisible());
    input.SetScreenSize(window->Size());
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) Engine::Current().Quit();
      bool focusLost = e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST;
      if (focusLost) input.Reset();
      if (focusLost || e.type == SDL_APP_WILLENTERBACKGROUND) Scenes::System().NotifyFocusLost();
      input.ProcessSdlEvent(e);
    }
  }
  input.Update(Time::UnscaledDelta());
}

}  // namespace rr
