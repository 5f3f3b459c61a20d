#pragma once
// The game's one window: an SDL2 window with an OpenGL ES 3.0 context (the API Android devices
// have). It owns the context; the renderer draws into it and the window presents the frame.
// Events are not pumped here: input polls them and the window reads its size on demand.
#include <glm/glm.hpp>

#include <string>
#include <vector>

#include "platform/render/RenderSurface.h"

struct SDL_Window;

namespace rr {

/// A screen resolution in pixels.
struct Resolution {
  int width = 0;   ///< pixels
  int height = 0;  ///< pixels
  bool operator==(const Resolution&) const = default;
};

/// How the window opens.
struct WindowOptions {
  std::string title = "Rotten Road";  ///< caption
  int width = 1280;                   ///< client width in pixels
  int height = 720;                   ///< client height in pixels
  bool fullscreen = false;            ///< desktop full-screen at start
  bool resizable = true;              ///< the player may drag the border
  bool hidden = false;                ///< tests and screenshots need no visible window
  int vSyncCount = 1;                 ///< 0 presents at once, 1 or more waits for vertical blank
};

/// The SDL window and its GLES 3.0 context. Not copyable; one per process.
class Window : public RenderSurface {
 public:
  Window() = default;
  ~Window() override;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Opens the window and makes its context current. On failure logs one error line (with no
  /// display it suggests `--headless`) and returns false; the window stays closed.
  bool Create(const WindowOptions& options);
  /// Closes the window and its context; safe to call when closed.
  void Destroy();
  /// True between a successful Create and Destroy.
  bool IsOpen() const override { return window_ != nullptr; }

  /// Size of the drawable area in pixels (differs from the window size on high-density screens).
  glm::ivec2 DrawableSize() const override;
  /// Size of the window's client area in screen units.
  glm::ivec2 Size() const;
  /// Resizes the window (windowed) or switches the display mode (full-screen). False if refused.
  bool SetResolution(int width, int height, bool fullscreen);
  /// Switches full-screen on or off at the current size.
  bool SetFullscreen(bool fullscreen);
  /// True in full-screen mode.
  bool IsFullscreen() const;

  /// Sets the swap interval: 0 off, 1 or more waits for vertical blank. Drivers that refuse it
  /// (Xvfb's GLX) keep their own; the asked count is still reported by VSyncCount.
  void SetVSyncCount(int count) override;
  /// The vertical sync count last asked for.
  int VSyncCount() const override { return vSyncCount_; }

  /// Locks the cursor to the window with relative motion (for free-look controls) or releases it.
  void SetCursorLocked(bool locked);
  /// True while the cursor is locked.
  bool CursorLocked() const { return cursorLocked_; }
  /// Shows or hides the mouse cursor.
  void SetCursorVisible(bool visible);
  /// True while the cursor is shown.
  bool CursorVisible() const { return cursorVisible_; }

  /// Shows the frame drawn into the default framebuffer.
  void Present();

  /// The resolutions the main display offers and the window's own size, unique, smallest first.
  std::vector<Resolution> SupportedResolutions() const;

  /// The SDL window, for input and the app loop.
  SDL_Window* Handle() const { return window_; }

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool ownsVideo_ = false;
  int vSyncCount_ = 1;
  bool cursorLocked_ = false;
  bool cursorVisible_ = true;
};

}  // namespace rr
