// Local lights shade only the screen tiles they can reach, and shade them as before: a point
// light's pool, a spot light's cone, and the sun's shadow at every level that draws one.
#include <glm/gtc/matrix_transform.hpp>

#include "GlTestContext.h"
#include "demo/DemoScene.h"
#include "platform/render/LightTiles.h"
#include "platform/render/QualitySettings.h"

namespace rr {
namespace {

// Looking down +z from the origin onto a 320x180 target: 20 by 12 tiles.
LightTileMasks Tiles(const std::vector<LightReach>& lights) {
  CameraView camera;
  return BuildLightTileMasks(camera, 320.0f / 180.0f, {320, 180}, lights);
}

int CountSet(const LightTileMasks& t, int bit, int x0 = 0, int x1 = 1 << 20) {
  int n = 0;
  for (int y = 0; y < t.tiles.y; ++y)
    for (int x = std::max(0, x0); x < std::min(t.tiles.x, x1); ++x)
      if (t.masks[static_cast<std::size_t>(y * t.tiles.x + x)] & (1u << bit)) ++n;
  return n;
}

TEST(LightTiles, EachLightMarksTheTilesItsReachCovers) {
  struct Case {
    const char* what;
    LightReach light;
    int leftHalf, rightHalf;  // tiles set in each half of the 20 columns; -1: at least one
  };
  const int all = 10 * 12;
  const Case cases[] = {
      {"ahead and small: a few tiles either side of the centre", {{0, 0, 20}, 1.0f}, -1, -1},
      {"to the right: none on the left", {{8, 0, 20}, 1.0f}, 0, -1},
      {"to the left: none on the right", {{-8, 0, 20}, 1.0f}, -1, 0},
      {"round the camera: every tile", {{0, 0, 1}, 5.0f}, all, all},
      {"behind the camera but reaching past it: every tile", {{0, 0, -3}, 4.0f}, all, all},
      {"above the view: none", {{0, 40, 20}, 2.0f}, 0, 0},
  };
  for (const Case& c : cases) {
    LightTileMasks t = Tiles({c.light});
    ASSERT_EQ(t.tiles, glm::ivec2(20, 12));
    const int left = CountSet(t, 0, 0, 10), right = CountSet(t, 0, 10);
    if (c.leftHalf < 0) EXPECT_GT(left, 0) << c.what;
    else EXPECT_EQ(left, c.leftHalf) << c.what;
    if (c.rightHalf < 0) EXPECT_GT(right, 0) << c.what;
    else EXPECT_EQ(right, c.rightHalf) << c.what;
  }
  EXPECT_LT(CountSet(Tiles({cases[0].light}), 0), 20) << "a small far light takes a handful of tiles";
}

TEST(LightTiles, ASphereBesideTheCameraMarksOnlyTheSideItIsOn) {
  // Ahead and to the right, reaching past the eye's side but not round the eye: the left edge of
  // the view looks past it (its bounding box reaches behind the eye, the sphere does not).
  LightTileMasks t = Tiles({{{4, 0, 4}, 5.0f}});
  EXPECT_EQ(CountSet(t, 0, 0, 3), 0) << "the leftmost columns look past the sphere";
  EXPECT_EQ(CountSet(t, 0, 10), 10 * 12) << "the right half looks into it";
  // Wholly behind the near plane: none.
  EXPECT_EQ(CountSet(Tiles({{{0, 0, -6}, 5.0f}}), 0), 0);
}

TEST(LightTiles, ANarrowSpotReachesItsConeNotItsWholeRange) {
  LocalLight spot;
  spot.type = LightType::Spot;
  spot.position = {1, 2, 3};
  spot.direction = {0, 0, 2};  // not unit length
  spot.range = 30.0f;
  spot.spotAngle = 50.0f;
  const LightReach r = ReachOf(spot);
  EXPECT_LT(r.radius, 0.6f * spot.range);
  const float half = glm::radians(25.0f);
  for (const glm::vec3 p : {spot.position, spot.position + glm::vec3(0, 0, 30),
                            spot.position + 30.0f * glm::vec3(std::sin(half), 0, std::cos(half)),
                            spot.position + 30.0f * glm::vec3(0, -std::sin(half), std::cos(half))})
    EXPECT_LE(glm::length(p - r.centre), r.radius * 1.0001f) << "the apex, the tip and the rim lie inside";

  LocalLight wide = spot;
  wide.spotAngle = 150.0f;
  LocalLight point;
  point.position = {1, 2, 3};
  point.range = 12.0f;
  for (const LocalLight& l : {wide, point}) {
    EXPECT_EQ(ReachOf(l).centre, l.position);
    EXPECT_EQ(ReachOf(l).radius, l.range);
  }

  // A headlight ahead pointing away, the camera within its range: its cone takes the middle of
  // the view, not every tile as its range's sphere round the camera would.
  LocalLight headlight = spot;
  headlight.position = {0, -1, 8};
  headlight.direction = {0, 0, 1};
  headlight.range = 12.0f;
  headlight.spotAngle = 30.0f;
  const LightTileMasks t = Tiles({ReachOf(headlight)});
  EXPECT_GT(CountSet(t, 0, 8, 12), 0);
  EXPECT_EQ(CountSet(t, 0, 0, 3) + CountSet(t, 0, 17), 0);
}

TEST(LightTiles, LightsBeyondSixteenGetNoBits) {
  std::vector<LightReach> many(20, LightReach{{0, 0, 1}, 5.0f});
  LightTileMasks t = Tiles(many);
  for (std::uint16_t m : t.masks) EXPECT_EQ(m, 0xFFFF);
  EXPECT_EQ(Tiles({}).masks, std::vector<std::uint16_t>(20 * 12, 0));
}

// A wall facing the camera in the dark, lit by one local light.
RenderFrame DarkWall(const LocalLight& light) {
  RenderFrame f;
  f.sun.enabled = false;
  f.sky.ambient = glm::vec3(0.02f);
  Material m;
  m.albedo = {1, 1, 1, 1};
  f.items.push_back({PrimitiveMesh("box"), m,
                     glm::scale(glm::translate(glm::mat4(1.0f), {0, 0, 10}), glm::vec3(40.0f, 40.0f, 0.2f))});
  f.lights.push_back(light);
  return f;
}

TEST(RendererLighting, APointLightLightsItsPoolAndASpotLightItsCone) {
  RR_REQUIRE_GL(gl);
  Renderer& r = gl->renderer;
  r.SetSettings(RenderSettings{});
  LocalLight point;
  point.position = {-3.0f, 0.0f, 9.0f};
  point.range = 3.0f;
  point.intensity = 3.0f;
  r.Render(DarkWall(point), {320, 180});
  test::Pixels p = test::ReadFrame(r);
  const glm::vec3 atLight = p.Mean(0.30f, 0.45f, 0.34f, 0.55f), farRight = p.Mean(0.80f, 0.45f, 0.84f, 0.55f);
  EXPECT_GT(test::Brightness(atLight), 0.3f) << "the wall in front of the light is lit";
  EXPECT_LT(test::Brightness(farRight), 0.05f) << "beyond the range the wall stays dark";
  EXPECT_EQ(r.Stats().lights, 1);

  LocalLight spot;
  spot.type = LightType::Spot;
  spot.position = {0.0f, 0.0f, 4.0f};
  spot.direction = {0.0f, 0.0f, 1.0f};
  spot.range = 12.0f;
  spot.intensity = 3.0f;
  spot.spotAngle = 20.0f;  // a disc of about 2 m across on the wall
  r.Render(DarkWall(spot), {320, 180});
  p = test::ReadFrame(r);
  EXPECT_GT(test::Brightness(p.Mean(0.48f, 0.48f, 0.52f, 0.52f)), 0.3f) << "inside the cone";
  EXPECT_LT(test::Brightness(p.Mean(0.70f, 0.48f, 0.74f, 0.52f)), 0.05f) << "outside the cone";
  r.SetSettings(RenderSettings{});
}

TEST(RendererLighting, EveryLevelWithShadowsDrawsTheBoxsShadow) {
  RR_REQUIRE_GL(gl);
  Renderer& r = gl->renderer;
  QualitySettings q;
  ASSERT_TRUE(q.Load(std::string(RR_SOURCE_DIR) + "/content/render/quality.json"));
  DemoScene demo;
  RenderFrame frame = demo.Frame();
  const glm::ivec2 size{640, 360};
  const glm::vec3 top = DemoScene::kBoxCentre + glm::vec3(0, 0.6f, 0);
  const glm::vec3 shadowed = top + frame.sun.direction * (top.y / -frame.sun.direction.y);
  auto at = [&](const test::Pixels& p, glm::vec3 world) {
    glm::vec4 clip = Renderer::ViewProjection(frame.camera, static_cast<float>(size.x) / size.y) * glm::vec4(world, 1);
    glm::vec2 s(clip.x / clip.w * 0.5f + 0.5f, 0.5f - clip.y / clip.w * 0.5f);
    return test::Brightness(p.Mean(s.x - 0.006f, s.y - 0.006f, s.x + 0.006f, s.y + 0.006f));
  };
  for (int level = 1; level < static_cast<int>(q.Levels().size()); ++level) {
    q.SetLevel(level);
    r.SetSettings(q.ToRenderSettings());
    r.Render(frame, size);
    test::Pixels p = test::ReadFrame(r);
    EXPECT_LT(at(p, shadowed), 0.75f * at(p, shadowed + glm::vec3(0, 0, -4.5f))) << q.Levels()[level].name;
  }
  r.SetSettings(RenderSettings{});
}

}  // namespace
}  // namespace rr
