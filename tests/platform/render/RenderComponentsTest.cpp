#include "GlTestContext.h"

#include "platform/content/Resources.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/AnimatorComponent.h"
#include "platform/render/CameraComponent.h"
#include "platform/render/LightComponent.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystemComponent.h"
#include "platform/render/RenderSystem.h"

namespace rr {
namespace {

// The authored demo scene, loaded from content into a fresh engine.
class RenderDemoScene : public ::testing::Test {
 protected:
  void SetUp() override {
    Resources::SetContentDirectory(std::string(RR_SOURCE_DIR) + "/content");
    std::vector<ContentError> errors;
    auto roots = Resources::LoadSceneRoots("RenderDemo", &errors);
    for (const ContentError& e : errors) ADD_FAILURE() << e.Text();
    ASSERT_FALSE(roots.empty());
    engine.OpenScene("RenderDemo");
    for (auto& r : roots) engine.AddToScene(r);
    for (int i = 0; i < 90; ++i) engine.RunFrame(1.0f / 60.0f);
  }
  Node* Find(const std::string& path) { return engine.ActiveScene()->Find(path); }
  Engine engine;
};

}  // namespace

TEST_F(RenderDemoScene, GathersCameraLightsMeshesAndParticles) {
  RenderFrame f = GatherFrame(engine);
  EXPECT_NEAR(f.camera.position.z, -10.0f, 1e-4f);
  EXPECT_FLOAT_EQ(f.camera.fieldOfView, 60.0f);
  EXPECT_TRUE(f.sun.enabled);
  EXPECT_LT(f.sun.direction.y, -0.5f) << "the sun shines down along its node's +z";
  ASSERT_EQ(f.lights.size(), 2u);
  EXPECT_EQ(f.lights[0].type, LightType::Spot);
  EXPECT_NEAR(f.lights[0].direction.y, -0.95f, 0.01f);
  EXPECT_TRUE(f.fog.enabled);
  EXPECT_EQ(f.items.size(), 10u);
  ASSERT_EQ(f.particles.size(), 2u);
  EXPECT_GT(f.particles[0].particles.size(), 20u);
  EXPECT_EQ(f.particles[0].blend, ParticleBlend::Additive);
  EXPECT_TRUE(f.particles[1].lit);

  // A light switched off and a hidden node leave the frame.
  Find("Spot")->Get<LightComponent>()->SetOn(false);
  Find("RedBox")->SetActive(false);
  f = GatherFrame(engine);
  ASSERT_EQ(f.lights.size(), 1u);
  EXPECT_EQ(f.lights[0].type, LightType::Point);
  EXPECT_EQ(f.items.size(), 9u);
}

TEST_F(RenderDemoScene, AnimatorMovesDescendantsAndCrossFadesToAState) {
  Node* walker = Find("Walker");
  auto* animator = walker->Get<AnimatorComponent>();
  ASSERT_TRUE(animator);
  EXPECT_EQ(animator->GetAnimator().CurrentState(), "Walking");
  glm::quat before = walker->Find("Figure/ArmL")->LocalRotation();
  engine.RunFrame(0.25f);
  EXPECT_LT(std::abs(glm::dot(before, walker->Find("Figure/ArmL")->LocalRotation())), 0.999f) << "the arm swings";
  walker->SendMessage("PlayState", std::string("Hit"));
  EXPECT_EQ(animator->GetAnimator().CurrentState(), "Hit");
  EXPECT_TRUE(animator->GetAnimator().InTransition());
  for (int i = 0; i < 60; ++i) engine.RunFrame(1.0f / 60.0f);
  EXPECT_EQ(animator->GetAnimator().CurrentState(), "Walking") << "the one-shot hands back to walking";
}

TEST_F(RenderDemoScene, ParticlePlayAndStopReachChildSystems) {
  auto* fire = Find("Campfire")->Get<ParticleSystemComponent>();
  auto* smoke = Find("Campfire/Smoke")->Get<ParticleSystemComponent>();
  fire->Stop();
  EXPECT_FALSE(fire->IsPlaying());
  EXPECT_FALSE(smoke->IsPlaying());
  fire->Play(false);
  EXPECT_TRUE(fire->IsPlaying());
  EXPECT_FALSE(smoke->IsPlaying());
  fire->Play();
  EXPECT_TRUE(smoke->IsPlaying());
  fire->SetEmission(false);
  for (int i = 0; i < 90; ++i) engine.RunFrame(1.0f / 60.0f);
  EXPECT_TRUE(fire->System().Particles().empty()) << "no emission: the flames die out";
  EXPECT_TRUE(fire->IsPlaying());
}

TEST_F(RenderDemoScene, ScreenshotShowsTheAuthoredScene) {
  RR_REQUIRE_GL(gl);
  RenderFrame f = GatherFrame(engine);
  glm::ivec2 size{640, 360};
  gl->renderer.SetSettings(RenderSettings{});
  gl->renderer.Render(f, size);
  EXPECT_TRUE(gl->renderer.SaveScreenshot(test::OutputPath("render-demo-scene.png")));
  test::Pixels p = test::ReadFrame(gl->renderer);
  auto at = [&](glm::vec3 world) {
    glm::vec4 clip = Renderer::ViewProjection(f.camera, 640.0f / 360.0f) * glm::vec4(world, 1.0f);
    glm::vec2 n = glm::vec2(clip) / clip.w;
    glm::vec2 uv(n.x * 0.5f + 0.5f, 0.5f - n.y * 0.5f);
    return p.Mean(uv.x - 0.006f, uv.y - 0.006f, uv.x + 0.006f, uv.y + 0.006f);
  };
  glm::vec3 sky = p.Mean(0.4f, 0.0f, 0.6f, 0.05f);
  EXPECT_GT(sky.b, sky.r + 0.1f);
  glm::vec3 ground = at({-7.0f, 0.0f, 2.0f});
  EXPECT_GT(ground.g, ground.r);
  glm::vec3 box = at({-2.5f, 1.0f, 6.0f});
  EXPECT_GT(box.r, 2.0f * box.g);
  glm::vec3 fire = at({-6.5f, 1.0f, 10.0f});
  EXPECT_GT(test::Brightness(fire), 0.6f) << "the fire glows";
  EXPECT_GT(test::Brightness(fire), test::Brightness(at({-6.5f, 0.0f, 4.0f})) + 0.2f);
  glm::vec3 walker = at({3.0f, 1.0f, 20.0f});
  EXPECT_GT(walker.g, walker.b) << "the walker stays where the scene puts it";
  EXPECT_GT(gl->renderer.Stats().particles, 20);
}

TEST(RenderComponents, BadAuthoredValuesSayWhatIsExpected) {
  std::vector<ContentError> errors;
  Resources::ParseNode(R"({"name": "L", "components": [{"type": "LightComponent", "lightType": "Laser"}]})",
                       "bad.json", &errors);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].Text().find("expected one of \"Directional\", \"Point\", \"Spot\""), std::string::npos)
      << errors[0].Text();
  errors.clear();
  Resources::ParseNode(R"({"name": "M", "components": [{"type": "MeshRenderer", "mesh": "teapot"}]})", "bad.json", &errors);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].Text().find("unknown mesh \"teapot\""), std::string::npos) << errors[0].Text();
  errors.clear();
  Resources::ParseNode(R"({"name": "P", "components": [{"type": "ParticleSystemComponent", "bursts": [[0.1]]}]})",
                       "bad.json", &errors);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].Text().find("expected a burst [time in seconds, particle count]"), std::string::npos)
      << errors[0].Text();
}

}  // namespace rr
