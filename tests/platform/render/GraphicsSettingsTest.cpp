/*
 * Renders small scenes under different settings, then judges them by measuring the pixels read
 * back and by the state and counts the renderer reports. The renderer is shared with other tests,
 * so each test sets what it needs before drawing, and the fixture puts the defaults back.
 * ReadFrame sees only the latest frame, so each image is measured or copied before the next
 * Render.
 */
#include "GlTestContext.h"

#include "platform/engine/Log.h"
#include "demo/DemoScene.h"
#include "platform/render/QualitySettings.h"

#include <glm/gtc/matrix_transform.hpp>

namespace rr {
namespace {

// A flat red box turned 30 degrees in front of a flat blue sky: its slanted edges are all that
// anti-aliasing can soften, so blended pixels count the smoothing.
RenderFrame SlantedBox() {
  RenderFrame f;
  f.sun.enabled = false;
  f.sky = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 0}};
  Material m;
  // Black albedo with red emission keeps the box one flat colour however it is lit, so red is full
  // on the box and zero in the sky.
  m.albedo = {0, 0, 0, 1};
  m.emission = {1, 0, 0};
  glm::mat4 w = glm::translate(glm::mat4(1.0f), {0, 0, 5}) * glm::rotate(glm::mat4(1.0f), glm::radians(30.0f), {0, 0, 1}) *
                glm::scale(glm::mat4(1.0f), glm::vec3(2.0f));
  f.items.push_back({PrimitiveMesh("box"), m, w});
  return f;
}

int BlendedPixels(const test::Pixels& p) {
  int n = 0;
  for (std::size_t i = 0; i < p.rgb.size(); i += 3)
    if (p.rgb[i] > 25 && p.rgb[i] < 230) ++n;
  return n;
}

RenderSettings Level(int level) {
  QualitySettings q;
  EXPECT_TRUE(q.Load(std::string(RR_SOURCE_DIR) + "/content/render/quality.json"));
  q.SetLevel(level);
  return q.ToRenderSettings();
}

class GraphicsSettings : public ::testing::Test {
 protected:
  void TearDown() override {
    // Runs after skipped and failed tests too, hence the null check. Stopping the capture here
    // covers a test that starts one and leaves early.
    if (test::GlContext* gl = test::SharedGl()) gl->renderer.SetSettings(RenderSettings{});
    Log::StopCapture();
  }
};

TEST_F(GraphicsSettings, FastestAndFantasticDifferInShadowsAndEdges) {
  RR_REQUIRE_GL(gl);
  Renderer& r = gl->renderer;
  DemoScene demo;
  RenderFrame frame = demo.Frame();
  glm::ivec2 size{640, 360};
  auto shadowAndLit = [&](const test::Pixels& p) {
    glm::vec3 top = DemoScene::kBoxCentre + glm::vec3(0, 0.6f, 0);
    // Follows the sun's ray from above the box's centre down to y = 0; the sun must point
    // downwards. With top.y at 1 and a direction.y of -0.5, the ray is followed for 2 times the
    // direction.
    glm::vec3 shadowed = top + frame.sun.direction * (top.y / -frame.sun.direction.y);
    auto at = [&](glm::vec3 world) {
      glm::vec4 clip = Renderer::ViewProjection(frame.camera, static_cast<float>(size.x) / size.y) * glm::vec4(world, 1);
      // From clip space to fractions of the image. The y term is subtracted because Mean counts
      // from the top.
      glm::vec2 s(clip.x / clip.w * 0.5f + 0.5f, 0.5f - clip.y / clip.w * 0.5f);
      return test::Brightness(p.Mean(s.x - 0.006f, s.y - 0.006f, s.x + 0.006f, s.y + 0.006f));
    };
    return std::pair{at(shadowed), at(shadowed + glm::vec3(0, 0, -4.5f))};
  };

  r.SetSettings(Level(0));
  r.Render(frame, size);
  EXPECT_TRUE(r.SaveScreenshot(test::OutputPath("demo-fastest.png")));
  auto [fastShadow, fastLit] = shadowAndLit(test::ReadFrame(r));
  // Shadow is judged against lit ground in the same image, so a level that is brighter overall
  // does not matter. The gap between 0.85 here and 0.75 below keeps the two outcomes well apart.
  EXPECT_GT(fastShadow, 0.85f * fastLit) << "Fastest draws no shadows";
  EXPECT_EQ(r.Stats().shadowDrawCalls, 0);

  r.SetSettings(Level(5));
  r.Render(frame, size);
  EXPECT_TRUE(r.SaveScreenshot(test::OutputPath("demo-fantastic.png")));
  auto [fineShadow, fineLit] = shadowAndLit(test::ReadFrame(r));
  EXPECT_LT(fineShadow, 0.75f * fineLit) << "Fantastic draws the box's shadow";
  EXPECT_GT(r.Stats().shadowDrawCalls, 0);

  RenderFrame box = SlantedBox();
  r.SetSettings(Level(0));
  r.Render(box, {320, 180});
  int hard = BlendedPixels(test::ReadFrame(r));
  r.SetSettings(Level(5));
  r.Render(box, {320, 180});
  // The sample limit is a matter of the driver, so the skip comes only after the shadow checks
  // have been made.
  if (r.State().maxSamples < 4) GTEST_SKIP() << "this driver offers no 4x multisampling";
  EXPECT_EQ(r.State().samples, 4);
  int smooth = BlendedPixels(test::ReadFrame(r));
  EXPECT_GT(smooth, hard + 100) << "4x multisampling blends the slanted edges (" << hard << " blended pixels without)";
}

// A long striped road seen from a driver's height: far away its lane lines run almost along the
// view, where plain trilinear filtering smears them into the asphalt.
RenderFrame LongRoad() {
  RenderFrame f;
  f.sun.enabled = false;
  f.sky.ambient = glm::vec3(1.0f);
  f.camera.position = {0.0f, 1.2f, 0.0f};
  // Tilts the view 4 degrees down. From a height of 1.2 the middle row meets the road about 17
  // units ahead (1.2 / tan 4°), so rows just below it show distant road and the bottom rows show
  // the nearest.
  f.camera.rotation = glm::angleAxis(glm::radians(4.0f), glm::vec3(1, 0, 0));
  Material m;
  m.albedo = glm::vec4(1.0f);
  m.pattern = SurfacePattern::Stripes;
  m.patternTiling = {6.0f, 60.0f};
  glm::mat4 w = glm::translate(glm::mat4(1.0f), {0, 0, 100});
  f.items.push_back({std::make_shared<MeshData>(BuildPlane({24.0f, 200.0f}, 1)), m, w});
  return f;
}

// Brightness spread across the pixel rows from y0 to y1 (fractions of the image).
float RowContrast(const test::Pixels& p, float y0, float y1) {
  double sum = 0, sq = 0;
  int n = 0;
  for (int y = static_cast<int>(y0 * p.size.y); y < static_cast<int>(y1 * p.size.y); ++y)
    for (int x = p.size.x / 8; x < p.size.x * 7 / 8; ++x) {
      const std::uint8_t* c = &p.rgb[(static_cast<std::size_t>(y) * p.size.x + x) * 3];
      double v = (c[0] + c[1] + c[2]) / 765.0;
      sum += v;
      sq += v * v;
      ++n;
    }
  double mean = sum / n;
  // Rounding can take the variance of an even image slightly below zero, where the root would be
  // NaN.
  return static_cast<float>(std::sqrt(std::max(0.0, sq / n - mean * mean)));
}

TEST_F(GraphicsSettings, AnisotropicFilteringKeepsFarLaneLinesSharp) {
  RR_REQUIRE_GL(gl);
  Renderer& r = gl->renderer;
  RenderFrame road = LongRoad();
  auto contrast = [&](int anisotropy) {
    RenderSettings s;
    s.anisotropyMin = anisotropy;
    r.SetSettings(s);
    r.Render(road, {480, 270});
    EXPECT_TRUE(r.SaveScreenshot(test::OutputPath("road-aniso-" + std::to_string(anisotropy) + ".png")));
    test::Pixels p = test::ReadFrame(r);
    return std::pair{RowContrast(p, 0.50f, 0.56f), RowContrast(p, 0.85f, 1.0f)};
  };
  auto [farOff, nearOff] = contrast(0);
  EXPECT_FLOAT_EQ(r.State().anisotropy, 1.0f);
  auto [far16, near16] = contrast(16);
  EXPECT_FLOAT_EQ(r.State().anisotropy, 16.0f);
  EXPECT_GT(far16, farOff * 1.3f) << "far lane lines stay apart from the asphalt";
  EXPECT_NEAR(near16, nearOff, 0.1f * nearOff) << "the road under the camera looks the same either way";
  auto [far2, near2] = contrast(2);
  EXPECT_GT(far2, farOff * 1.05f);
  EXPECT_LT(far2, far16) << "more taps, sharper";
}

TEST_F(GraphicsSettings, RenderScaleDrawsTheSceneSmallerAndUpscalesIt) {
  RR_REQUIRE_GL(gl);
  Renderer& r = gl->renderer;
  RenderFrame box = SlantedBox();
  // Run without and with multisampling, as a reduced scene must reach the full-size screen either
  // way.
  for (int samples : {0, 4}) {
    SCOPED_TRACE(samples);
    RenderSettings s;
    s.msaaSamples = samples;
    r.SetSettings(s);
    r.Render(box, {320, 180});
    test::Pixels full = test::ReadFrame(r);
    s.renderScale = 0.5f;
    r.SetSettings(s);
    r.Render(box, {320, 180});
    EXPECT_EQ(r.State().sceneSize, glm::ivec2(160, 90));
    test::Pixels half = test::ReadFrame(r);
    EXPECT_EQ(half.size, glm::ivec2(320, 180)) << "the screen keeps its size";
    EXPECT_GT(half.At(0.5f, 0.5f).r, 0.9f) << "the box is still in the middle";
    EXPECT_GT(half.At(0.05f, 0.05f).b, 0.9f);
    EXPECT_NE(half.rgb, full.rgb) << "the upscaled edges differ from the full-size ones";
    // A tenth would be 32 x 18; the scale is held at one half instead.
    s.renderScale = 0.1f;
    r.SetSettings(s);
    r.Render(box, {320, 180});
    EXPECT_EQ(r.State().sceneSize, glm::ivec2(160, 90)) << "never below half";
  }
}

TEST_F(GraphicsSettings, SettingsBeyondTheDeviceFallBackWithOneInformationLine) {
  RR_REQUIRE_GL(gl);
  Renderer& r = gl->renderer;
  RenderFrame box = SlantedBox();
  Log::StartCapture();
  RenderSettings s;
  s.msaaSamples = 8;
  s.anisotropyMin = 16;
  r.SetSettings(s);
  r.Render(box, {160, 90});
  // The second frame shows that the fallback is reported once and not per frame.
  r.Render(box, {160, 90});
  int maxSamples = r.State().maxSamples;
  EXPECT_EQ(r.State().samples, std::min(8, maxSamples));
  int msaaLines = 0, anisoLines = 0;
  for (const LogLine& l : Log::Captured()) {
    msaaLines += l.text.find("Anti-aliasing 8x") != std::string::npos;
    anisoLines += l.text.find("Anisotropic filtering") != std::string::npos;
  }
  // Either kind of driver passes: one that manages 8 samples must log nothing, a lesser one
  // exactly one line.
  EXPECT_EQ(msaaLines, maxSamples < 8 ? 1 : 0);
  EXPECT_EQ(anisoLines, r.State().maxAnisotropy < 16.0f ? 1 : 0);
  // The inner max covers a device that reports a limit below 1, where filtering still counts as 1.
  EXPECT_FLOAT_EQ(r.State().anisotropy, std::min(16.0f, std::max(1.0f, r.State().maxAnisotropy)));
}

}  // namespace
}  // namespace rr
