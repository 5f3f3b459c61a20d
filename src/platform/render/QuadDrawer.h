#pragma once
// Draws the UI's DrawList2D quads, batching runs of quads that share a texture into one call
// (flat quads go with any texture: the mode is per vertex).
#include "platform/render/DrawList2D.h"
#include "platform/render/GlProgram.h"
#include "platform/render/GpuCache.h"
#include "platform/render/Renderer.h"

#include <vector>

namespace rr {

/// The renderer's UI pass; images are uploaded once per version.
class QuadDrawer {
 public:
  QuadDrawer();
  /// Builds the program and buffers; false on a shader failure.
  bool Init();
  /// Frees every GL object.
  void Shutdown();
  /// Draws lists in their order as one run: each list's quads are placed by its own transform here
  /// (world lists into the world, screen lists into pixels), then toClip takes them all to clip
  /// space (blending on, culling off), so a crowd of bars and labels costs a call per texture change, not one per list.
  void DrawPlaced(const std::vector<const DrawList2D*>& lists, const glm::mat4& toClip, RenderStats& stats);
  /// Frees textures of images that are gone.
  void EndFrame() { textures_.Purge(); }

 private:
  struct Texture {
    GLuint id = 0;
  };
  void Begin(const glm::mat4& toClip);
  void Append(const Quad2D& quad, const glm::mat4* place, RenderStats& stats);
  void Flush(RenderStats& stats);

  GlProgram program_;
  GLuint vao_ = 0;
  GLuint vbo_ = 0;
  std::vector<float> vertices_;
  GpuCache<Image, Texture> textures_;
  const Image* image_ = nullptr;                            // the texture of the pending run
  const std::shared_ptr<const Image>* current_ = nullptr;  // and its owner
};

}  // namespace rr
