#include "GlTestContext.h"

#include "platform/engine/Log.h"
#include "demo/DemoScene.h"
#include "platform/render/QualitySettings.h"

#include <cstdlib>

#include <glm/gtc/matrix_transform.hpp>

namespace rr {

TEST(RendererState, QualityLevelsReachTheRenderer) {
  RR_REQUIRE_GL(gl);
  QualitySettings q;
  ASSERT_TRUE(q.Load(std::string(RR_SOURCE_DIR) + "/content/render/quality.json"));
  DemoScene demo;
  RenderFrame frame = demo.Frame();
  Renderer& r = gl->renderer;

  q.SetLevel(0);
  r.SetSettings(q.ToRenderSettings());
  r.Render(frame, {320, 180});
  EXPECT_EQ(r.State().shadowMapSize, 0);
  EXPECT_EQ(r.State().samples, 0);
  EXPECT_EQ(r.State().patternTextureSize, 64);
  EXPECT_EQ(r.State().maxLights, 2);
  EXPECT_EQ(r.Stats().lights, 2);
  EXPECT_FLOAT_EQ(r.State().anisotropy, 1.0f);

  q.SetLevel(5);
  r.SetSettings(q.ToRenderSettings());
  r.Render(frame, {320, 180});
  EXPECT_EQ(r.State().shadowMapSize, 4096);
  EXPECT_EQ(r.State().samples, std::min(4, r.State().maxSamples));
  EXPECT_EQ(r.State().patternTextureSize, 512);
  EXPECT_FLOAT_EQ(r.State().anisotropy, std::min(16.0f, r.State().maxAnisotropy));
  EXPECT_GT(r.Stats().shadowDrawCalls, 0);

  q.SetShadowResolution(ShadowResolution::Low);
  q.SetAntiAliasing(2);
  r.SetSettings(q.ToRenderSettings());
  r.Render(frame, {320, 180});
  EXPECT_EQ(r.State().shadowMapSize, 512);
  // A device without 2x rounds it up to a count it has (Mesa's software rasteriser offers only 4x).
  EXPECT_GE(r.State().samples, std::min(2, r.State().maxSamples));
  EXPECT_LE(r.State().samples, r.State().maxSamples);
  test::Pixels p = test::ReadFrame(r);
  EXPECT_GT(p.Mean(0.4f, 0.0f, 0.6f, 0.05f).b, 0.6f) << "the resolved multisampled frame shows the sky";
  r.SetSettings(RenderSettings{});
}

TEST(RendererState, CountsOneDrawCallPerMeshAndMaterialPair) {
  RR_REQUIRE_GL(gl);
  RenderFrame frame;
  frame.sun.shadows = ShadowType::None;
  Material m;
  for (int i = 0; i < 100; ++i) {
    frame.items.push_back({PrimitiveMesh("capsule"), m, glm::mat4(1.0f)});
    frame.items.push_back({PrimitiveMesh("sphere"), m, glm::mat4(1.0f)});
  }
  gl->renderer.SetSettings(RenderSettings{});
  gl->renderer.Render(frame, {160, 90});
  const RenderStats& s = gl->renderer.Stats();
  EXPECT_EQ(s.sceneDrawCalls, 2);
  EXPECT_EQ(s.instances, 200);
  EXPECT_EQ(s.drawCalls, 3) << "two batches and the sky";
  EXPECT_EQ(s.triangles, 100 * (PrimitiveMesh("capsule")->TriangleCount() + PrimitiveMesh("sphere")->TriangleCount()) + 1);
}

TEST(RendererState, ScreenListsDrawInSortOrderOverTheScene) {
  RR_REQUIRE_GL(gl);
  RenderFrame frame;
  auto image = std::make_shared<Image>();
  image->width = image->height = 2;
  image->rgba = {0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255};
  image->version = 1;
  DrawList2D top, bottom;
  top.sortOrder = 5;
  bottom.sortOrder = -1;
  top.quads.push_back({{0, 0}, {80, 90}, {0, 0}, {1, 1}, {1, 1, 1, 1}, image, false});  // green image
  bottom.quads.push_back({{0, 0}, {160, 90}, {0, 0}, {1, 1}, {1, 0, 0, 1}, nullptr, false});  // red
  frame.canvases = {top, bottom};
  gl->renderer.Render(frame, {160, 90});
  test::Pixels p = test::ReadFrame(gl->renderer);
  EXPECT_GT(p.At(0.25f, 0.5f).g, 0.9f) << "the later list covers the earlier";
  EXPECT_LT(p.At(0.25f, 0.5f).r, 0.1f);
  EXPECT_GT(p.At(0.75f, 0.5f).r, 0.9f);
  // A new version of the image is uploaded again.
  for (std::size_t i = 0; i < image->rgba.size(); i += 4) image->rgba[i] = 255, image->rgba[i + 1] = 0;
  image->version = 2;
  gl->renderer.Render(frame, {160, 90});
  p = test::ReadFrame(gl->renderer);
  EXPECT_GT(p.At(0.25f, 0.5f).r, 0.9f);
  EXPECT_LT(p.At(0.25f, 0.5f).g, 0.1f);
}

TEST(Window, WithoutADisplayCreateFailsWithOneLineSuggestingHeadless) {
  const char* keys[] = {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"};
  std::vector<std::pair<std::string, std::string>> saved;
  for (const char* k : keys) {
    if (const char* v = std::getenv(k)) saved.emplace_back(k, v);
    unsetenv(k);
  }
  Log::StartCapture();
  Window w;
  EXPECT_FALSE(w.Create(WindowOptions{}));
  EXPECT_FALSE(w.IsOpen());
  ASSERT_EQ(Log::Captured().size(), 1u);
  EXPECT_NE(Log::Captured()[0].text.find("--headless"), std::string::npos) << Log::Captured()[0].text;
  Log::StopCapture();
  for (auto& [k, v] : saved) setenv(k.c_str(), v.c_str(), 1);
}

TEST(Window, OffscreenContextKeepsSettingsAndListsResolutions) {
  RR_REQUIRE_GL(gl);
  Window& w = gl->window;
  EXPECT_TRUE(w.IsOpen());
  w.SetVSyncCount(1);
  EXPECT_EQ(w.VSyncCount(), 1);
  w.SetVSyncCount(0);
  EXPECT_EQ(w.VSyncCount(), 0);
  w.SetCursorVisible(false);
  EXPECT_FALSE(w.CursorVisible());
  w.SetCursorVisible(true);
  EXPECT_FALSE(w.SupportedResolutions().empty());
  EXPECT_TRUE(w.SetResolution(800, 450, false));
  EXPECT_EQ(w.Size(), glm::ivec2(800, 450));
  EXPECT_FALSE(w.SetResolution(0, 450, false));
  w.SetResolution(640, 360, false);
}

}  // namespace rr

namespace rr {

// Lights whose range lies wholly outside the view are not shaded, so the quality's light count
// goes to lights that can show: the camera at the origin looks along +z.
TEST(RendererState, OnlyLightsReachingIntoTheViewAreShaded) {
  RR_REQUIRE_GL(gl);
  RenderFrame frame;
  frame.sun.shadows = ShadowType::None;
  Material m;
  frame.items.push_back({PrimitiveMesh("box"), m, glm::translate(glm::mat4(1.0f), {0, 0, 6})});
  auto light = [](glm::vec3 at, float range) {
    LocalLight l;
    l.position = at;
    l.range = range;
    return l;
  };
  frame.lights = {light({0, 0, -3}, 2.0f),    // behind the camera, the nearest
                  light({0, 0, 8}, 4.0f),     // ahead
                  light({40, 0, 6}, 5.0f),    // far off to the side
                  light({0, 0, -4}, 6.0f)};   // behind, but its range reaches past the camera
  RenderSettings s;
  s.maxLights = 8;
  Renderer& r = gl->renderer;
  r.SetSettings(s);
  r.Render(frame, {160, 90});
  EXPECT_EQ(r.Stats().lights, 2);
  s.maxLights = 1;
  r.SetSettings(s);
  r.Render(frame, {160, 90});
  EXPECT_EQ(r.Stats().lights, 1);
  frame.lights.resize(1);
  r.Render(frame, {160, 90});
  EXPECT_EQ(r.Stats().lights, 0) << "the one light is behind the camera";
  r.SetSettings(RenderSettings{});
}

}  // namespace rr

namespace rr {

// A patch laid flush on the ground and listed before it, seen along its length out to 260 m:
// every pixel of it is the patch, near and far. Only a decal's depth offset and its place before
// the ground keep the ground (drawn at the same depth, which the depth test lets through) from
// being shaded and shown over it.
TEST(RendererState, ARoadLaidAsADecalHidesTheGroundUnderItAtAnyDistance) {
  RR_REQUIRE_GL(gl);
  RenderFrame frame;
  frame.sun.shadows = ShadowType::None;
  frame.fog.enabled = false;
  frame.camera.position = {0, 1.6f, -2};
  frame.camera.rotation = glm::angleAxis(glm::radians(8.0f), glm::vec3(1, 0, 0));  // a little down
  Material road, ground;
  road.albedo = {1, 0, 0, 1};
  road.emission = {1, 0, 0};
  road.decal = true;
  ground.albedo = {0, 1, 0, 1};
  ground.emission = {0, 1, 0};
  frame.items.push_back({PrimitiveMesh("plane"), road,
                         glm::scale(glm::translate(glm::mat4(1.0f), {0, 0, 130}), glm::vec3(8, 1, 260))});
  frame.items.push_back({PrimitiveMesh("plane"), ground,
                         glm::scale(glm::translate(glm::mat4(1.0f), {0, 0, 130}), glm::vec3(260, 1, 260))});
  gl->renderer.SetSettings(RenderSettings{});
  gl->renderer.Render(frame, {640, 360});
  test::Pixels p = test::ReadFrame(gl->renderer);
  gl->renderer.SaveScreenshot(test::OutputPath("decal-road.png"));
  // Down the middle of the picture, from just under the horizon to the bottom edge, lies the road.
  int roadPixels = 0, groundPixels = 0;
  for (float x : {0.49f, 0.5f, 0.51f})
    for (int y = p.size.y * 2 / 5; y < p.size.y; ++y) {
      glm::vec3 c = p.At(x, (static_cast<float>(y) + 0.5f) / static_cast<float>(p.size.y));
      roadPixels += c.r > 0.5f && c.g < 0.4f;
      groundPixels += c.g > 0.5f && c.r < 0.4f;
    }
  EXPECT_EQ(groundPixels, 0) << "ground pixels down the road (see decal-road.png)";
  EXPECT_EQ(roadPixels, 3 * (p.size.y - p.size.y * 2 / 5));
}

}  // namespace rr
