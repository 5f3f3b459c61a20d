// What keeps a crowd cheap to draw: world-space canvases in one run, coarse meshes for parts that
// cover few pixels, and no shadow for parts too small to show one or outside the sun's map.
#include <glm/gtc/matrix_transform.hpp>

#include "GlTestContext.h"
#include "platform/render/RenderBatches.h"

namespace rr {
namespace {

// The scale applies to the mesh first and the translation after it, so p is in world units
// whatever the scale.
glm::mat4 At(glm::vec3 p, float scale) { return glm::scale(glm::translate(glm::mat4(1.0f), p), glm::vec3(scale)); }

TEST(RenderCost, ACrowdOfWorldCanvasesAndScreenListsDrawInOneCallEach) {
  RR_REQUIRE_GL(gl);
  RenderFrame frame;
  // Without shadows, no shadow pass can add to the draw call count.
  frame.sun.shadows = ShadowType::None;
  frame.camera.position = {0, 1, -5};
  for (int i = 0; i < 300; ++i) {
    DrawList2D bar;
    bar.worldSpace = true;
    // Every canvas gets a place of its own, so sharing one call must work across different
    // transforms.
    bar.transform = At({(i % 20) - 10.0f, 2.0f, i / 20.0f}, 0.01f);
    bar.quads.push_back({{0, 0}, {120, 16}, {0, 0}, {1, 1}, {0.1f, 0.1f, 0.1f, 0.75f}, nullptr, false});
    bar.quads.push_back({{2, 2}, {100, 14}, {0, 0}, {1, 1}, {0.9f, 0.2f, 0.1f, 1.0f}, nullptr, false});
    frame.canvases.push_back(bar);
  }
  for (int i = 0; i < 5; ++i) {
    DrawList2D hud;
    hud.sortOrder = i;
    hud.quads.push_back({{10.0f * i, 0}, {10.0f * i + 8, 8}, {0, 0}, {1, 1}, {1, 1, 1, 1}, nullptr, false});
    frame.canvases.push_back(hud);
  }
  gl->renderer.SetSettings(RenderSettings{});
  gl->renderer.Render(frame, {160, 90});
  const RenderStats& s = gl->renderer.Stats();
  EXPECT_EQ(s.drawCalls, 3) << "the sky, the world canvases, the screen lists";
  // The sky is one triangle and each quad two: 1 + 1200 + 10 = 1211.
  EXPECT_EQ(s.triangles, 1 + 300 * 2 * 2 + 5 * 2);
}

TEST(RenderCost, PartsThatCoverFewPixelsUseCoarserMeshes) {
  Material m;
  std::vector<DrawItem> items = {{PrimitiveMesh("sphere"), m, At({0, 0, 2}, 1.0f)},
                                 {PrimitiveMesh("sphere"), m, At({0, 0, 5}, 0.3f)},
                                 {PrimitiveMesh("sphere"), m, At({0, 0, 60}, 0.07f)},
                                 {PrimitiveMesh("box"), m, At({0, 0, 60}, 0.07f)}};
  // The second value is pixels per radian, 720 / 1.047 or about 688. By that measure the sphere
  // 0.3 wide at distance 5 covers about 41 pixels, and the one 0.07 wide at 60 less than one.
  DetailView view{{0, 0, 0}, 720.0f / glm::radians(60.0f)};
  FrameBatches b = BuildBatches(items, &view);
  ASSERT_EQ(b.opaque.size(), 4u);
  EXPECT_EQ(b.opaque[0].mesh, PrimitiveMesh("sphere"));
  EXPECT_LT(b.opaque[1].mesh->TriangleCount(), PrimitiveMesh("sphere")->TriangleCount() / 2);
  EXPECT_LT(b.opaque[2].mesh->TriangleCount(), b.opaque[1].mesh->TriangleCount());
  EXPECT_EQ(b.opaque[3].mesh, PrimitiveMesh("box")) << "boxes are as coarse as they get";
  // The unit sphere's radius of 0.5 times the scale of 0.3.
  EXPECT_FLOAT_EQ(b.opaque[1].radii[0], 0.15f);
  // Without a view the three spheres share one mesh and material and merge, leaving one sphere
  // batch and one box batch.
  FrameBatches full = BuildBatches(items);
  ASSERT_EQ(full.opaque.size(), 2u) << "no view: every sphere drawn from the full mesh";
  EXPECT_EQ(full.opaque[0].mesh, PrimitiveMesh("sphere"));
}

TEST(RenderCost, OnlyPartsThatShowAShadowInTheSunsMapCastOne) {
  RR_REQUIRE_GL(gl);
  RenderFrame frame;
  frame.sun.shadows = ShadowType::Hard;
  frame.camera.position = {0, 2, -6};
  frame.sun.direction = glm::normalize(glm::vec3(0.0f, -1.0f, -0.3f));  // shadows fall toward the camera's back
  Material a, b, c, d;
  // Different colours keep the three boxes in separate batches, so each caster would add its own
  // shadow draw call and the count shows how many were kept.
  a.albedo = {1, 0, 0, 1};
  b.albedo = {0, 1, 0, 1};
  c.albedo = {0, 0, 1, 1};
  d.albedo = {1, 1, 0, 1};
  frame.items = {{PrimitiveMesh("box"), a, At({0, 0.5f, 0}, 1.0f)},           // casts
                 {PrimitiveMesh("box"), b, At({0, 0.5f, 900.0f}, 1.0f)},      // far beyond the shadow distance
                 {PrimitiveMesh("sphere"), c, At({0.5f, 1.2f, 0}, 0.07f)},    // an eye
                 {PrimitiveMesh("box"), d, At({0, 0.5f, -14.0f}, 1.0f)}};     // in the map, behind the camera,
                                                                              // its shadow running further back
  RenderSettings settings;
  settings.shadowQuality = ShadowQuality::HardOnly;
  gl->renderer.SetSettings(settings);
  gl->renderer.Render(frame, {160, 90});
  EXPECT_EQ(gl->renderer.Stats().shadowDrawCalls, 1);
  // Leaving an item out of the shadow map must not take it out of the scene, so all four are still
  // drawn.
  EXPECT_EQ(gl->renderer.Stats().sceneDrawCalls, 4);
  // Puts the defaults back, so the HardOnly setting does not stay in the renderer for whatever
  // draws next.
  gl->renderer.SetSettings(RenderSettings{});
}

}  // namespace
}  // namespace rr
