/*
 * Renders the demo scene at 640 by 360 and checks mean colours in patches of the image. World
 * points are projected through the frame's own camera to find the patch to read, so the checks
 * follow the camera if it moves. A test first stores the GL context in gl_, then draws, then
 * measures, because the measuring helper reads the pixels left by the last draw.
 */
#include "platform/render/GlTestContext.h"

#include "demo/DemoScene.h"

namespace rr {
namespace {

// Where a world point lands in the image, as fractions from the top-left.
glm::vec2 Project(const RenderFrame& frame, glm::ivec2 size, glm::vec3 world) {
  glm::vec4 clip = Renderer::ViewProjection(frame.camera, static_cast<float>(size.x) / size.y) * glm::vec4(world, 1.0f);
  // The point has to lie in front of the camera, as w is not checked. NDC y points up and image
  // rows run down, hence the flipped sign: ndc.y = 1 gives 0, the top edge.
  glm::vec2 ndc = glm::vec2(clip) / clip.w;
  return {ndc.x * 0.5f + 0.5f, 0.5f - ndc.y * 0.5f};
}

float Brightness(glm::vec3 c) { return (c.r + c.g + c.b) / 3.0f; }

class DemoSceneShot : public ::testing::Test {
 protected:
  // Sets default settings on every call, so a test that needs other settings has to render by
  // itself.
  void Draw(const RenderFrame& frame, const std::string& file) {
    gl_->renderer.SetSettings(RenderSettings{});
    gl_->renderer.Render(frame, size_);
    pixels_ = test::ReadFrame(gl_->renderer);
    if (!file.empty()) {
      EXPECT_TRUE(gl_->renderer.SaveScreenshot(test::OutputPath(file)));
    }
  }
  // Half is a fraction of the image, not pixels: 0.01 reaches 6.4 pixels sideways but 3.6 up and
  // down.
  glm::vec3 MeanAround(const RenderFrame& frame, glm::vec3 world, float half = 0.01f) {
    glm::vec2 p = Project(frame, size_, world);
    return pixels_.Mean(p.x - half, p.y - half, p.x + half, p.y + half);
  }
  test::GlContext* gl_ = nullptr;
  glm::ivec2 size_{640, 360};
  test::Pixels pixels_;
  DemoScene demo_;
};

TEST_F(DemoSceneShot, ShowsSkyGroundLitBoxAndItsShadow) {
  RR_REQUIRE_GL(gl);
  gl_ = gl;
  RenderFrame frame = demo_.Frame();
  Draw(frame, "demo.png");

  glm::vec3 sky = pixels_.Mean(0.4f, 0.0f, 0.6f, 0.05f);
  EXPECT_GT(sky.b, sky.r + 0.1f) << "the top of the image should be blue sky";
  EXPECT_GT(Brightness(sky), 0.5f);

  glm::vec3 ground = MeanAround(frame, {-7.0f, 0.0f, 2.0f});
  EXPECT_GT(ground.g, ground.r) << "grass left of the road";
  EXPECT_GT(ground.g, ground.b);

  glm::vec3 box = MeanAround(frame, DemoScene::kBoxCentre, 0.005f);
  EXPECT_GT(box.r, 0.35f) << "the red box stands at its place";
  EXPECT_GT(box.r, 2.0f * box.g);

  // The box's shadow: follow the sun's ray from the top of the box to the ground.
  glm::vec3 sunDir = frame.sun.direction;
  glm::vec3 top = DemoScene::kBoxCentre + glm::vec3(0, 0.6f, 0);
  // Scales the ray so that it drops by exactly top.y and ends at height 0. With top.y = 1.2 and
  // sunDir.y = -0.6 the factor is 2. The sun has to point downwards.
  glm::vec3 shadowed = top + sunDir * (top.y / -sunDir.y);
  glm::vec3 lit = shadowed + glm::vec3(0.0f, 0.0f, -4.5f);
  glm::vec3 inShadow = MeanAround(frame, shadowed, 0.006f);
  glm::vec3 inSun = MeanAround(frame, lit, 0.006f);
  EXPECT_LT(Brightness(inShadow), 0.75f * Brightness(inSun)) << "ground in the box's shadow is darker than lit ground";
}

TEST_F(DemoSceneShot, SpotLightBrightensTheGroundWhereItPoints) {
  RR_REQUIRE_GL(gl);
  gl_ = gl;
  RenderFrame frame = demo_.Frame();
  Draw(frame, "");
  // Measured before the second draw, which overwrites pixels_.
  glm::vec3 on = MeanAround(frame, DemoScene::kSpotTarget);
  frame.lights[0].enabled = false;
  Draw(frame, "demo-spot-off.png");
  glm::vec3 off = MeanAround(frame, DemoScene::kSpotTarget);
  EXPECT_GT(Brightness(on), Brightness(off) + 0.1f);
}

TEST_F(DemoSceneShot, ShadowsDisabledLeaveTheGroundLit) {
  RR_REQUIRE_GL(gl);
  gl_ = gl;
  RenderFrame frame = demo_.Frame();
  RenderSettings settings;
  settings.shadowQuality = ShadowQuality::Disable;
  gl->renderer.SetSettings(settings);
  gl->renderer.Render(frame, size_);
  EXPECT_EQ(gl->renderer.State().shadowMapSize, 0);
  EXPECT_EQ(gl->renderer.Stats().shadowDrawCalls, 0);
  pixels_ = test::ReadFrame(gl->renderer);
  glm::vec3 top = DemoScene::kBoxCentre + glm::vec3(0, 0.6f, 0);
  glm::vec3 shadowed = top + frame.sun.direction * (top.y / -frame.sun.direction.y);
  glm::vec3 lit = shadowed + glm::vec3(0.0f, 0.0f, -4.5f);
  // The same two points as in the shadow test, where the ratio has to be below 0.75.
  EXPECT_GT(Brightness(MeanAround(frame, shadowed, 0.006f)), 0.85f * Brightness(MeanAround(frame, lit, 0.006f)));
}

}  // namespace
}  // namespace rr
