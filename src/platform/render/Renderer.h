#pragma once
// The forward renderer on OpenGL ES 3.0. It draws a RenderFrame: the sun's shadow map, lit meshes
// in one instanced call per mesh and material pair, the sky, world-space UI, blended meshes and
// particles, then the screen UI lists, into its own (multisampled) framebuffer that it resolves
// and copies to the window. It needs a current GLES 3.0 context (see Window).
#include "platform/render/RenderFrame.h"
#include "platform/render/RenderSettings.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rr {

/// What the last frame cost.
struct RenderStats {
  int drawCalls = 0;        ///< every draw call of the frame, shadow pass and UI included
  int triangles = 0;        ///< every triangle sent, shadow pass and UI included
  int shadowDrawCalls = 0;  ///< the shadow pass's share of drawCalls
  int sceneDrawCalls = 0;   ///< mesh batches of the main pass
  int instances = 0;        ///< mesh instances of the main pass
  int particles = 0;        ///< particles drawn
  int lights = 0;           ///< local lights shaded
};

/// What the renderer actually uses after clamping the settings to the device.
struct RendererState {
  int samples = 0;              ///< multisample count of the scene framebuffer, as the device made it
  int maxSamples = 0;           ///< the device's highest
  int shadowMapSize = 0;        ///< shadow map edge; 0 while shadows are off
  ShadowQuality shadowQuality = ShadowQuality::Disable;  ///< as set
  int patternTextureSize = 0;   ///< edge of the procedural textures (after the texture limit)
  float anisotropy = 1.0f;      ///< most taps the procedural textures get on a slanted surface (1 = off)
  float maxAnisotropy = 1.0f;   ///< the renderer's highest (it filters in its own shader, on any device)
  int maxLights = 0;            ///< local lights shaded at most
  glm::ivec2 sceneSize{0};      ///< the 3D scene's drawing size (the render scale of the screen)
};

/// Draws frames. One per GL context; create and use it on the thread that owns the context.
class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  /// Builds shaders and buffers in the current context; false with an error line when there is
  /// no GLES 3.0 context or a shader fails.
  bool Init();
  /// Frees every GL object; call before the context goes.
  void Shutdown();
  /// True after a successful Init.
  bool IsReady() const;

  /// Takes new detail settings; costly changes (framebuffers, shadow map, textures) happen at
  /// the next frame.
  void SetSettings(const RenderSettings& settings);
  /// The settings last given.
  const RenderSettings& Settings() const;
  /// What is in use, clamped to the device; up to date after a frame.
  const RendererState& State() const;

  /// Draws the frame at the given drawable size and copies it to the default framebuffer.
  void Render(const RenderFrame& frame, glm::ivec2 size);
  /// Counters of the last frame.
  const RenderStats& Stats() const;
  /// Waits until the device has drawn everything sent so far (for timing a frame).
  void Finish() const;

  /// The last frame's pixels as RGB, rows top to bottom; false before the first frame.
  bool ReadPixels(std::vector<std::uint8_t>* rgb, glm::ivec2* size) const;
  /// Writes the last frame as an RGB PNG; false with an error line when it cannot.
  bool SaveScreenshot(const std::string& path) const;

  /// World-to-clip matrix for a camera at an aspect ratio, z flipped for GL.
  static glm::mat4 ViewProjection(const CameraView& camera, float aspect);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace rr
