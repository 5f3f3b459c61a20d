#pragma once
// A hidden window with a GLES 3.0 context for GL tests, made once per test binary. It renders
// offscreen through EGL unless the caller chose a video driver, and caps Mesa at ES 3.0 (the
// Android minimum). Tests call RequireGl() and are skipped, saying why, only when no context can
// be made even offscreen.
#include "platform/app/Window.h"
#include "platform/render/Renderer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace rr::test {

/// The shared window and renderer; null when no GL context could be made.
struct GlContext {
  Window window;
  Renderer renderer;
  std::string failure;
};

/// The shared context, made on first use.
GlContext* SharedGl();

/// Skips the current test when there is no GL context.
#define RR_REQUIRE_GL(ctx)                                                                            \
  ::rr::test::GlContext* ctx = ::rr::test::SharedGl();                                             \
  if (ctx == nullptr) GTEST_SKIP() << "No OpenGL ES 3.0 context, even offscreen: "                 \
                                   << ::rr::test::SharedGlFailure()

/// Why the context could not be made.
std::string SharedGlFailure();

/// An RGB image read back from the renderer, with helpers to look at regions.
struct Pixels {
  glm::ivec2 size{0};
  std::vector<std::uint8_t> rgb;
  /// Mean colour (0..1) of the rectangle given in fractions of the image (x0, y0 top-left).
  glm::vec3 Mean(float x0, float y0, float x1, float y1) const;
  /// Colour (0..1) of one pixel given in fractions of the image.
  glm::vec3 At(float x, float y) const;
};

/// Mean of a colour's channels (0..1).
inline float Brightness(glm::vec3 c) { return (c.r + c.g + c.b) / 3.0f; }

/// Reads the last frame; fails the test when it cannot.
Pixels ReadFrame(Renderer& renderer);

/// Where test images go: the build's test output folder.
std::string OutputPath(const std::string& fileName);

}  // namespace rr::test
