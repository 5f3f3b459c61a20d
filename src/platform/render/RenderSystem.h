#pragma once
// The engine's render step: gathers a RenderFrame from the open scenes (the main camera, lights,
// environment, mesh renderers, particle systems, UI canvases from providers), applies the quality
// settings to the renderer and the window, draws, and writes a screenshot when asked. Headless
// (no window) it does nothing in the frame; GatherFrame still works for tests.
//
// The app adds it after the window opens:
//   auto& render = engine.AddSystem<RenderSystem>(&window);
//   render.SetScreenshot(options.screenshot, options.screenshotAt);   // --screenshot FILE --at N
#include "platform/engine/Engine.h"
#include "platform/render/RenderSurface.h"
#include "platform/render/Renderer.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace rr {

/// Gathers the frame the open scenes show, for a drawable size (the camera's aspect).
RenderFrame GatherFrame(const Engine& engine);

/// Shows the frames from this view instead of the main camera's (an instant replay's free
/// camera), without touching the camera the game reads; nothing gives the main camera back.
void SetViewOverride(std::optional<CameraView> view);

/// The render step of the frame.
class RenderSystem : public EngineSystem {
 public:
  /// Something that adds canvases to each frame (the UI): gets the drawable size in pixels.
  using CanvasProvider = std::function<void(glm::ivec2 size, std::vector<DrawList2D>& out)>;

  /// window (the app's window, or any surface) may be null (headless). Loads the quality levels
  /// from content if none are loaded.
  explicit RenderSystem(RenderSurface* window);
  ~RenderSystem() override;

  /// Draws the frame (step 8).
  void Render() override;
  /// Writes the frame numbered atFrame (Time::FrameCount) to path as an RGB PNG, then asks the
  /// engine to quit. An empty path cancels.
  void SetScreenshot(const std::string& path, long atFrame);
  /// Writes the next drawn picture to path as an RGB PNG and carries on (play scripts).
  void TakeScreenshot(const std::string& path) { shotPath = path; }
  /// Adds a canvas provider; returns an id for RemoveCanvasProvider.
  int AddCanvasProvider(CanvasProvider provider);
  /// Removes a provider.
  void RemoveCanvasProvider(int id);
  /// The renderer (stats, state).
  Renderer& GetRenderer() { return renderer; }
  /// True once the renderer started (a window with a GLES 3.0 context).
  bool Ready() const { return renderer.IsReady(); }

 private:
  RenderSurface* window;
  Renderer renderer;
  std::string screenshotPath, shotPath;
  long screenshotAt = -1;
  std::vector<std::pair<int, CanvasProvider>> providers;
  int nextProvider = 1;
};

}  // namespace rr
