#include "platform/app/FramePump.h"

#include <SDL.h>

#include "platform/app/Window.h"
#include "platform/engine/Time.h"
#include "platform/input/DrivingControls.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneSystem.h"

namespace rr {

void FramePump::BeginFrame() { Input::Main().BeginFrame(); }

void FramePump::BeginShownFrame() {
  if (Input::LiveApart()) Input::Live().BeginFrame();
}

void FramePump::PollLiveInput() {
  if (!Input::LiveApart()) return;
  Input& live = Input::Live();
  if (window && window->IsOpen()) {
    live.SetScreenSize(window->Size());
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) Engine::Current().Quit();
      // The game on screen is a recording: a lost focus lets go of the player's keys, nothing more.
      if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) live.Reset();
      live.ProcessSdlEvent(e);
    }
  }
  live.Update(Time::UnscaledDelta());
}

void FramePump::PollInput() {
  Input& input = Input::Main();
  if (Input::LiveApart()) {
    // A replay has put this frame's recorded input in; the window's events wait for the next shown frame.
    if (window && window->IsOpen()) input.SetScreenSize(window->Size());
    input.Update(Time::UnscaledDelta());
    return;
  }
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
