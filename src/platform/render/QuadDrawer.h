#pragma once
// Draws the UI's DrawList2D quads, batching runs of quads that share a texture into one call.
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
  /// Draws a list with the matrix from list units to clip space; blending on, culling off.
  void Draw(const DrawList2D& list, const glm::mat4& toClip, RenderStats& stats);
  /// Frees textures of images that are gone.
  void EndFrame() { textures_.Purge(); }

 private:
  struct Texture {
    GLuint id = 0;
  };
  void Flush(const Image* image, bool alphaTexture, RenderStats& stats);

  GlProgram program_;
  GLuint vao_ = 0;
  GLuint vbo_ = 0;
  std::vector<float> vertices_;
  GpuCache<Image, Texture> textures_;
  const std::shared_ptr<const Image>* current_ = nullptr;
};

}  // namespace rr
