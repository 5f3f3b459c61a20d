#include "platform/app/Window.h"

#include "platform/engine/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

namespace rr {
namespace {

// SDL quietly falls back to its offscreen driver when no display exists, which would open an
// invisible game; a player who runs it on a machine without a screen wants to be told instead.
bool VideoDriverAsked() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  return driver != nullptr && driver[0] != '\0';
}

// "DISPLAY is ":1"; " when one is named, for the error line.
std::string NamedDisplay() {
  const char* x11 = std::getenv("DISPLAY");
  return x11 != nullptr && x11[0] != '\0' ? "DISPLAY is \"" + std::string(x11) + "\"; " : std::string();
}

bool DisplayMissing() {
#if defined(__linux__) && !defined(__ANDROID__)
  if (VideoDriverAsked()) return false;
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 == nullptr || x11[0] == '\0') && (wayland == nullptr || wayland[0] == '\0');
#else
  return false;
#endif
}

void FailWithHint(const std::string& what) {
  Log::Error(what + ": run with --headless to play without a window, or set SDL_VIDEODRIVER=offscreen to render without a display");
}

}  // namespace

Window::~Window() { Destroy(); }

bool Window::Create(const WindowOptions& options) {
  Destroy();
  if (DisplayMissing()) {
    FailWithHint("No display found (DISPLAY and WAYLAND_DISPLAY are not set)");
    return false;
  }
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
#if defined(__linux__) && !defined(__ANDROID__)
    // With only an X display named, X is the one driver to try; probing Wayland too prints its
    // own error line when there is no Wayland session.
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (!VideoDriverAsked() && (wayland == nullptr || wayland[0] == '\0'))
      SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      FailWithHint(VideoDriverAsked() ? std::string("Cannot start the video system (") + SDL_GetError() + ")"
                              : "No display could be opened (" + NamedDisplay() + SDL_GetError() + ")");
      return false;
    }
    ownsVideo_ = true;
  }
  // With DISPLAY naming a display that is not there, SDL starts its offscreen driver and succeeds.
  if (const char* used = SDL_GetCurrentVideoDriver(); !VideoDriverAsked() && used != nullptr &&
                                                      (std::string(used) == "offscreen" || std::string(used) == "dummy")) {
    FailWithHint("No display could be opened (" + NamedDisplay() + "SDL fell back to its " + used + " driver)");
    Destroy();
    return false;
  }
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // The renderer draws into its own (multisampled) framebuffer and resolves into the window's,
  // so the window's surface itself needs no samples.
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             std::max(1, options.width), std::max(1, options.height), flags);
  if (window_ == nullptr) {
    FailWithHint(std::string("Cannot open a window (") + SDL_GetError() + ")");
    Destroy();
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (context_ == nullptr) {
    FailWithHint(std::string("Cannot create an OpenGL ES 3.0 context (") + SDL_GetError() + ")");
    Destroy();
    return false;
  }
  SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
  SetVSyncCount(options.vSyncCount);
  cursorLocked_ = false;
  cursorVisible_ = true;
  return true;
}

void Window::Destroy() {
  if (context_ != nullptr) {
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    context_ = nullptr;
  }
  if (window_ != nullptr) {
    SDL_DestroyWindow(window_);
    window_ = nullptr;
  }
  if (ownsVideo_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ownsVideo_ = false;
  }
}

glm::ivec2 Window::DrawableSize() const {
  glm::ivec2 size{0};
  if (window_ != nullptr) SDL_GL_GetDrawableSize(window_, &size.x, &size.y);
  return size;
}

glm::ivec2 Window::Size() const {
  glm::ivec2 size{0};
  if (window_ != nullptr) SDL_GetWindowSize(window_, &size.x, &size.y);
  return size;
}

bool Window::SetResolution(int width, int height, bool fullscreen) {
  if (window_ == nullptr) return false;
  if (width <= 0 || height <= 0) {
    Log::Error("Window::SetResolution: " + std::to_string(width) + "x" + std::to_string(height) +
               " is not a size; give a width and height of at least 1 pixel");
    return false;
  }
  if (fullscreen) {
    SDL_DisplayMode mode{};
    SDL_DisplayMode wanted{};
    wanted.w = width;
    wanted.h = height;
    int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    if (SDL_GetClosestDisplayMode(display, &wanted, &mode) != nullptr) SDL_SetWindowDisplayMode(window_, &mode);
    SDL_SetWindowSize(window_, width, height);
    return SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN) == 0 ||
           SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
  }
  SDL_SetWindowFullscreen(window_, 0);
  SDL_SetWindowSize(window_, width, height);
  return true;
}

bool Window::SetFullscreen(bool fullscreen) {
  if (window_ == nullptr) return false;
  return SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
}

bool Window::IsFullscreen() const {
  return window_ != nullptr && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void Window::SetVSyncCount(int count) {
  vSyncCount_ = std::max(0, count);
  if (window_ == nullptr) return;
  if (SDL_GL_SetSwapInterval(vSyncCount_ > 0 ? 1 : 0) != 0) {
    // Said once per run: a driver that refuses (Xvfb's GLX) refuses every time.
    static bool noted = false;
    if (!noted)
      Log::Info(std::string("Vertical sync cannot be switched on this display (") + SDL_GetError() +
                "); the driver keeps its own");
    noted = true;
  }
}

void Window::SetCursorLocked(bool locked) {
  cursorLocked_ = locked;
  if (window_ == nullptr) return;
  SDL_SetWindowGrab(window_, locked ? SDL_TRUE : SDL_FALSE);
  SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE);
}

void Window::SetCursorVisible(bool visible) {
  cursorVisible_ = visible;
  if (window_ != nullptr) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void Window::Present() {
  if (window_ != nullptr) SDL_GL_SwapWindow(window_);
}

std::vector<Resolution> Window::SupportedResolutions() const {
  std::vector<Resolution> list;
  int display = window_ != nullptr ? std::max(0, SDL_GetWindowDisplayIndex(window_)) : 0;
  int count = SDL_WasInit(SDL_INIT_VIDEO) != 0 ? SDL_GetNumDisplayModes(display) : 0;
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode mode{};
    if (SDL_GetDisplayMode(display, i, &mode) == 0 && mode.w > 0 && mode.h > 0) list.push_back({mode.w, mode.h});
  }
  // A window may have any size: the one it has is always on offer (offscreen lists no mode at all).
  if (window_ != nullptr) {
    glm::ivec2 size = Size();
    if (size.x > 0 && size.y > 0) list.push_back({size.x, size.y});
  }
  std::sort(list.begin(), list.end(), [](const Resolution& a, const Resolution& b) {
    return a.width != b.width ? a.width < b.width : a.height < b.height;
  });
  list.erase(std::unique(list.begin(), list.end()), list.end());
  return list;
}

}  // namespace rr
