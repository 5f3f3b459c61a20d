/*
 * Makes one hidden window and renderer on first request and hands the same pair to later callers,
 * along with helpers that read frames back and sample them. The outcome is kept either way: after
 * a failure SharedGl keeps returning null and the captured log text explains the skip.
 */
#include "GlTestContext.h"

#include "platform/engine/Log.h"

#include <cstdlib>
#include <filesystem>

namespace rr::test {
namespace {

std::string& Failure() {
  static std::string failure;
  return failure;
}

}  // namespace

GlContext* SharedGl() {
  static GlContext* context = [] {
    // The final 0 leaves a value already in the environment alone. Both must be set before the
    // window is created, when they are read.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("MESA_GLES_VERSION_OVERRIDE", "3.0", 0);
    auto* c = new GlContext;
    Log::StartCapture();
    WindowOptions options;
    options.width = 640;
    options.height = 360;
    options.hidden = true;
    options.vSyncCount = 0;
    bool ok = c->window.Create(options) && c->renderer.Init();
    if (!ok) {
      for (const LogLine& line : Log::Captured()) Failure() += line.text + " ";
      Log::StopCapture();
      delete c;
      return static_cast<GlContext*>(nullptr);
    }
    Log::StopCapture();
    return c;
  }();
  return context;
}

std::string SharedGlFailure() { return Failure(); }

glm::vec3 Pixels::At(float x, float y) const {
  int px = std::clamp(static_cast<int>(x * size.x), 0, size.x - 1);
  int py = std::clamp(static_cast<int>(y * size.y), 0, size.y - 1);
  const std::uint8_t* p = &rgb[(static_cast<std::size_t>(py) * size.x + px) * 3];
  return glm::vec3(p[0], p[1], p[2]) / 255.0f;
}

glm::vec3 Pixels::Mean(float x0, float y0, float x1, float y1) const {
  int ax = std::clamp(static_cast<int>(x0 * size.x), 0, size.x - 1);
  int ay = std::clamp(static_cast<int>(y0 * size.y), 0, size.y - 1);
  // The end is kept at least one pixel past the start, so a rectangle of no width still averages
  // one column and the division below never meets zero.
  int bx = std::clamp(static_cast<int>(x1 * size.x), ax + 1, size.x);
  int by = std::clamp(static_cast<int>(y1 * size.y), ay + 1, size.y);
  glm::dvec3 sum(0.0);
  for (int y = ay; y < by; ++y)
    for (int x = ax; x < bx; ++x) {
      const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * size.x + x) * 3];
      sum += glm::dvec3(p[0], p[1], p[2]);
    }
  return glm::vec3(sum / (255.0 * (bx - ax) * (by - ay)));
}

Pixels ReadFrame(Renderer& renderer) {
  Pixels p;
  // A failed read is recorded but does not stop the caller, which goes on with whatever p holds.
  EXPECT_TRUE(renderer.ReadPixels(&p.rgb, &p.size)) << "no frame to read";
  return p;
}

std::string OutputPath(const std::string& fileName) {
  std::filesystem::path dir = std::filesystem::current_path() / "render-output";
  std::filesystem::create_directories(dir);
  return (dir / fileName).string();
}

}  // namespace rr::test
