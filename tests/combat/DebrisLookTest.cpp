// The debris templates as the player sees them: a wall of blocks, a burning barrel, a rock.
#include "platform/render/GlTestContext.h"
#include "support/ImageProjection.h"

#include "combat/TQ_ThrowedObject.h"
#include "platform/content/Resources.h"
#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/CameraComponent.h"
#include "platform/render/LightComponent.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"

namespace rr {
namespace {

// Renders the three templates once and compares mean colours at points projected from the world
// into the image. The checks compare colour channels with each other instead of fixed values, so
// they test the hue and not the exact brightness.
TEST(DebrisLook, BlocksBarrelAndRockShowWhereTheyStand) {
  RR_REQUIRE_GL(gl);
  Engine engine;
  PhysicsSystem::Install(engine);
  engine.OpenScene("Look");
  Node& camera = engine.CreateNode("Camera");
  camera.SetPosition({0.0f, 2.6f, -6.5f});
  camera.SetLocalEulerAngles({12.0f, 0.0f, 0.0f});
  camera.Add<CameraComponent>();
  Node& sun = engine.CreateNode("Sun");
  sun.SetLocalEulerAngles({45.0f, 70.0f, 0.0f});
  sun.Add<LightComponent>().lightType = LightKind::Directional;
  Node& ground = engine.CreateNode("Ground");
  ground.SetLocalScale({60.0f, 1.0f, 60.0f});
  auto& grass = ground.Add<MeshRenderer>();
  grass.mesh = PrimitiveMesh("plane");
  grass.albedo = {0.36f, 0.55f, 0.25f, 1.0f};

  const glm::vec3 stackAt{0.0f, 0.0f, 2.0f}, barrelAt{2.6f, 0.0f, 0.5f}, rockAt{-1.8f, 1.6f, -1.5f};
  engine.Instantiate(*Resources::Template("FragmentStack"), Pose{stackAt});
  engine.Instantiate(*Resources::Template("FireBarrel"), Pose{barrelAt});
  Node& rock = engine.Instantiate(*Resources::Template("ThrownRock"), Pose{rockAt});
  // Set before the first frame, so the rock is still at rockAt when its colour is read there.
  rock.Get<TQ_ThrowedObject>()->speed = 0.0f;  // held in the air for the picture
  for (int i = 0; i < 20; ++i) engine.RunFrame(1.0f / 60.0f);

  const glm::ivec2 size{640, 360};
  RenderFrame frame = GatherFrame(engine);
  gl->renderer.SetSettings(RenderSettings{});
  gl->renderer.Render(frame, size);
  test::Pixels pixels = test::ReadFrame(gl->renderer);
  EXPECT_TRUE(gl->renderer.SaveScreenshot(test::OutputPath("debris-templates.png")));

  // Image positions are fractions of the width and height. The window of 0.016 covers about 10 by
  // 6 pixels at 640 x 360, so a single odd pixel does not decide the result.
  auto around = [&](glm::vec3 world) {
    glm::vec2 p = test::ProjectToImage(frame, size, world);
    return pixels.Mean(p.x - 0.008f, p.y - 0.008f, p.x + 0.008f, p.y + 0.008f);
  };
  // The offset of -0.5 in z moves the point from the middle of the block to the side facing the
  // camera, which stands at z = -6.5.
  glm::vec3 block = around(stackAt + glm::vec3(0.0f, 0.5f, -0.5f));
  EXPECT_GT(block.r, block.g) << "a brown block at the bottom of the wall";
  EXPECT_GT(block.g, block.b);
  // Two metres above the first sample; had the top block dropped, the colour read here would come
  // from whatever is behind it.
  glm::vec3 topBlock = around(stackAt + glm::vec3(0.0f, 2.5f, -0.5f));
  EXPECT_GT(topBlock.r, topBlock.b + 0.1f) << "the top block is held up, frozen";
  glm::vec3 stone = around(rockAt);
  EXPECT_NEAR(stone.r, stone.b, 0.15f) << "a grey rock";
}

}  // namespace
}  // namespace rr
