#pragma once
// What the render step draws into. The app's window is one; the renderer needs no more of it, so
// the render module does not depend on the app.
#include <glm/glm.hpp>

namespace rr {

/// A drawable surface with a current GLES 3.0 context.
class RenderSurface {
 public:
  virtual ~RenderSurface() = default;
  /// True while the surface and its context exist.
  virtual bool IsOpen() const = 0;
  /// Size of the drawable area in pixels.
  virtual glm::ivec2 DrawableSize() const = 0;
  /// Sets the swap interval: 0 off, 1 or more waits for vertical blank.
  virtual void SetVSyncCount(int count) = 0;
  /// The vertical sync count last asked for.
  virtual int VSyncCount() const = 0;
};

}  // namespace rr
