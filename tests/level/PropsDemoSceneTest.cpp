#include "../platform/render/GlTestContext.h"

#include "level/Bounds.h"
#include "level/TQ_PropsManager.h"
#include "platform/content/Resources.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/RenderSystem.h"

namespace rr {
namespace {

// The authored props demo: the templates and the manager node load from content and dress the
// ground on both sides of the road.
class PropsDemoScene : public ::testing::Test {
 protected:
  void SetUp() override {
    Resources::SetContentDirectory(std::string(RR_SOURCE_DIR) + "/content");
    Random::Seed(3);
    PhysicsSystem::Install(engine);  // the layer names the content uses
    std::vector<ContentError> errors;
    auto roots = Resources::LoadSceneRoots("PropsDemo", &errors);
    for (const ContentError& e : errors) ADD_FAILURE() << e.Text();
    ASSERT_FALSE(roots.empty());
    engine.OpenScene("PropsDemo");
    for (auto& r : roots) engine.AddToScene(r);
    for (int i = 0; i < 60; ++i) engine.RunFrame(1.0f / 60.0f);
    manager = engine.FindFirst<TQ_PropsManager>();
    ASSERT_NE(manager, nullptr);
  }
  Engine engine;
  TQ_PropsManager* manager = nullptr;
};

TEST_F(PropsDemoScene, EveryAuthoredCopyIsMadeAndTheShownOnesStandInTheAreas) {
  EXPECT_EQ(manager->totalProps, 14 + 4 + 8 + 10 + 12);
  std::vector<Bounds> areas;
  for (auto& a : manager->spawnableAreas) areas.push_back(Bounds::Of(*a.Get()));
  int shown = 0;
  for (auto& p : manager->spawnedProps) {
    Node& n = p->GetNode();
    if (!n.ActiveSelf()) continue;
    ++shown;
    glm::vec3 at = n.Position();
    bool inside = false;
    for (const Bounds& b : areas) inside = inside || (at.x >= b.min.x - 1 && at.x <= b.max.x + 1 &&
                                                      at.z >= b.min.z - 1 && at.z <= b.max.z + 1);
    EXPECT_TRUE(inside) << n.Name() << " at " << at.x << ", " << at.z;
    EXPECT_GT(at.y, -0.2f) << n.Name() << " stands on the ground, not through it";
  }
  EXPECT_GT(shown, manager->totalProps / 2) << "the areas leave room for most props";
}

TEST_F(PropsDemoScene, LooksDressed) {
  RR_REQUIRE_GL(gl);
  gl->renderer.SetSettings(RenderSettings{});
  gl->renderer.Render(GatherFrame(engine), {960, 540});
  EXPECT_TRUE(gl->renderer.SaveScreenshot(test::OutputPath("props-demo.png")));
  test::Pixels px = test::ReadFrame(gl->renderer);
  // Props break up the grass on both sides of the road: the colour varies a lot more than on
  // bare ground.
  auto spread = [&](float x0, float x1) {
    glm::vec3 lo(1), hi(0);
    for (float y = 0.55f; y < 0.95f; y += 0.02f)
      for (float x = x0; x < x1; x += 0.02f) {
        glm::vec3 c = px.At(x, y);
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
      }
    return glm::length(hi - lo);
  };
  EXPECT_GT(spread(0.02f, 0.35f), 0.4f) << "left side dressed";
  EXPECT_GT(spread(0.65f, 0.98f), 0.4f) << "right side dressed";
}

}  // namespace
}  // namespace rr
