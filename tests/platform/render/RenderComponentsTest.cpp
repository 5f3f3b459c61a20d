/*
 * Runs the RenderDemo scene in a real Engine and checks what its components hand to the renderer.
 * The fixture loads and warms up the scene, then tests change components through node paths, run
 * more frames and read the result from the components or from GatherFrame. One test draws the
 * gathered frame and samples its pixels. The tests outside the fixture cover error messages for
 * bad authored values and the camera's visibility test.
 */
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
  // The content directory must be set before the scene is loaded, and a scene opened before the
  // roots can be added to it. Each content error fails the test with its own text. The 90 frames
  // are 1.5 s of play, so particles are in the air and the animator is under way when a test
  // begins.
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
  // The size is asserted before indexing. The list holds only the spot and point lights, as the
  // sun has its own field.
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
  // The frame is a snapshot, so it must be gathered again to show the changes. With the spot gone
  // the point light moves to index 0, and the hidden box takes the items from 10 to 9.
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
  // The dot product of two unit quaternions is the cosine of half the angle between them, and abs
  // is needed because q and -q are the same rotation. Below 0.999 means the arm turned by more
  // than about 5 degrees.
  EXPECT_LT(std::abs(glm::dot(before, walker->Find("Figure/ArmL")->LocalRotation())), 0.999f) << "the arm swings";
  walker->SendMessage("PlayState", std::string("Hit"));
  // The new state is reported as current as soon as the cross-fade begins, while InTransition is
  // still true.
  EXPECT_EQ(animator->GetAnimator().CurrentState(), "Hit");
  EXPECT_TRUE(animator->GetAnimator().InTransition());
  // One second is enough for Hit to play and give way to Walking without another message.
  for (int i = 0; i < 60; ++i) engine.RunFrame(1.0f / 60.0f);
  EXPECT_EQ(animator->GetAnimator().CurrentState(), "Walking") << "the one-shot hands back to walking";
}

TEST_F(RenderDemoScene, ParticlePlayAndStopReachChildSystems) {
  auto* fire = Find("Campfire")->Get<ParticleSystemComponent>();
  auto* smoke = Find("Campfire/Smoke")->Get<ParticleSystemComponent>();
  fire->Stop();
  EXPECT_FALSE(fire->IsPlaying());
  EXPECT_FALSE(smoke->IsPlaying());
  // Stop and Play reach child systems unless told false. The plain Play below must start the smoke
  // even though the fire is already playing.
  fire->Play(false);
  EXPECT_TRUE(fire->IsPlaying());
  EXPECT_FALSE(smoke->IsPlaying());
  fire->Play();
  EXPECT_TRUE(smoke->IsPlaying());
  fire->SetEmission(false);
  // 1.5 s outlasts the flames still alive. Switching emission off is not a stop, so the system
  // goes on playing with nothing in it.
  for (int i = 0; i < 90; ++i) engine.RunFrame(1.0f / 60.0f);
  EXPECT_TRUE(fire->System().Particles().empty()) << "no emission: the flames die out";
  EXPECT_TRUE(fire->IsPlaying());
}

// A stopped system skips its frames, yet what was authored meanwhile is what it plays and emits.
TEST_F(RenderDemoScene, ParticleSettingsChangedWhileStoppedAreTheOnesUsed) {
  auto* fire = Find("Campfire")->Get<ParticleSystemComponent>();
  // False leaves the children alone, and true removes the live particles as well, so the system is
  // no longer alive.
  fire->Stop(false, true);
  for (int i = 0; i < 3; ++i) engine.RunFrame(1.0f / 60.0f);
  ASSERT_FALSE(fire->IsAlive());
  fire->lifetime = {7.0f, 7.0f};
  // No frame runs between the change of lifetime and this call, so Emit itself has to pick up the
  // new value.
  fire->Emit(2);
  ASSERT_EQ(fire->System().Particles().size(), 2u);
  EXPECT_EQ(fire->System().Particles()[0].lifetime, 7.0f);
  fire->Stop(false, true);
  fire->lifetime = {9.0f, 9.0f};
  // The particles with a lifetime of 7 were cleared by the Stop above, so what is found later was
  // emitted by this Play.
  fire->Play(false);
  for (int i = 0; i < 30; ++i) engine.RunFrame(1.0f / 60.0f);
  ASSERT_FALSE(fire->System().Particles().empty());
  EXPECT_EQ(fire->System().Particles().back().lifetime, 9.0f);
}

// A run nobody watches (the app's headless run) moves and emits no particle, as nothing in the game
// reads them; an animator that is no crowd figure (no far poses: the demo walker) still poses.
TEST_F(RenderDemoScene, ARunNobodyWatchesMovesNoParticleButPosesWhatIsNoCrowdFigure) {
  auto* fire = Find("Campfire")->Get<ParticleSystemComponent>();
  fire->Stop(false, true);
  engine.SetUnseen(true);
  fire->Play(false);
  // Emission asked for directly is dropped too while unseen, yet the system still counts as
  // playing.
  fire->Emit(3);
  Node* arm = Find("Walker")->Find("Figure/ArmL");
  // Taken before the frames run, so any later write to the arm's transform shows as a different
  // number.
  const std::uint64_t version = arm->TransformVersion();
  for (int i = 0; i < 30; ++i) engine.RunFrame(1.0f / 60.0f);
  EXPECT_TRUE(fire->System().Particles().empty());
  EXPECT_TRUE(fire->IsPlaying());
  EXPECT_NE(arm->TransformVersion(), version) << "the demo walker's arm swings";
  engine.SetUnseen(false);
  for (int i = 0; i < 30; ++i) engine.RunFrame(1.0f / 60.0f);
  EXPECT_FALSE(fire->System().Particles().empty()) << "watched again, it plays on";
}

TEST_F(RenderDemoScene, ScreenshotShowsTheAuthoredScene) {
  RR_REQUIRE_GL(gl);
  RenderFrame f = GatherFrame(engine);
  glm::ivec2 size{640, 360};
  // Default settings go in first, so the picture does not depend on what the renderer held before.
  gl->renderer.SetSettings(RenderSettings{});
  gl->renderer.Render(f, size);
  EXPECT_TRUE(gl->renderer.SaveScreenshot(test::OutputPath("render-demo-scene.png")));
  test::Pixels p = test::ReadFrame(gl->renderer);
  // Projects a world point and averages a small square around it. Dividing by w gives coordinates
  // from -1 to 1, which are mapped to 0 to 1 with y turned over, as the image counts from the top.
  // A point in mid-view, (0, 0), lands at (0.5, 0.5). The aspect must match the rendered size, and
  // the point must lie in front of the camera.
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
  // Also compared with the ground nearby, so a picture that is bright all over does not pass.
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
  // Cleared so that the count of one below belongs to the next text alone.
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

namespace rr {
namespace {

// A camera at the origin looking along +z (60 degrees high, far plane 100) on a 16:9 screen:
// its view's edges widened by the margin lie at 31 degrees up and down and 46.7 to the sides.
TEST(CameraView, MaySeeAnythingNotWhollyBehindBeyondOrPastAnEdge) {
  Engine engine;
  engine.OpenScene("View");
  Node& node = engine.CreateNode("Camera");
  CameraComponent& camera = node.Add<CameraComponent>();
  // Only the far plane is set. The 60 degree field of view is the component's default, and the
  // numbers below depend on it.
  camera.farPlane = 100.0f;
  const float wide = 16.0f / 9.0f;
  struct Case {
    glm::vec3 centre;
    float radius, aspect;
    bool seen;
    const char* what;
  };
  // At z = 10 the plain top lies at 10 x tan 30 = 5.77 and the widened one at 10 x tan 31 = 6.01,
  // so 5.9 is seen and 6.5 is not. At 6.5 the centre is about 0.42 from the widened edge, so a
  // radius of 1 reaches in and 0.1 does not. The plain side is at 10.26 and the widened one at
  // 10.6. With an aspect of 3 the side moves out to 17.3, which takes in 13.
  const Case cases[] = {
      {{0, 0, 10}, 0.5f, wide, true, "straight ahead"},
      {{0, 0, -5}, 1.0f, wide, false, "behind"},
      {{0, 0, -0.5f}, 1.0f, wide, true, "behind, but reaching past the camera"},
      {{0, 0, 102}, 1.0f, wide, false, "beyond the far plane"},
      {{0, 0, 100.5f}, 1.0f, wide, true, "reaching in over the far plane"},
      {{0, 5.9f, 10}, 0.01f, wide, true, "above the view's top but within the margin"},
      {{0, 6.5f, 10}, 0.1f, wide, false, "above the widened top"},
      {{0, 6.5f, 10}, 1.0f, wide, true, "above the widened top, reaching into it"},
      {{0, -6.5f, 10}, 0.1f, wide, false, "below the widened bottom"},
      {{10.5f, 0, 10}, 0.01f, wide, true, "past the side but within the margin"},
      {{13, 0, 10}, 0.2f, wide, false, "past the widened side"},
      {{-13, 0, 10}, 0.2f, wide, false, "past the other side"},
      {{13, 0, 10}, 0.2f, 3.0f, true, "inside the side of a wider screen"},
      {{13, 0, 10}, 0.2f, 0.0f, true, "any width when the screen is not known"},
  };
  for (const Case& c : cases) EXPECT_EQ(camera.MaySee(c.centre, c.radius, c.aspect), c.seen) << c.what;
  // The view turns with the camera's node: turned to +x, what lay ahead now lies at its side.
  node.SetEulerAngles({0, 90, 0});
  // The camera stands at the origin, so the three points now lie ahead, to the side and behind.
  EXPECT_TRUE(camera.MaySee({10, 0, 0}, 0.5f, wide));
  EXPECT_FALSE(camera.MaySee({0, 0, 10}, 0.5f, wide));
  EXPECT_FALSE(camera.MaySee({-10, 0, 0}, 0.5f, wide));
}

}  // namespace
}  // namespace rr
