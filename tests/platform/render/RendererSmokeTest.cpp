/*
 * Draws one red box straight ahead of the camera and checks that the middle of the picture is red.
 */
#include "GlTestContext.h"

#include <glm/gtc/matrix_transform.hpp>

namespace rr {

TEST(Renderer, DrawsABoxInFrontOfTheCamera) {
  RR_REQUIRE_GL(gl);
  RenderFrame frame;
  frame.camera.position = {0, 1, -5};
  DrawItem item;
  item.mesh = PrimitiveMesh("box");
  item.material.albedo = {1, 0, 0, 1};
  item.world = glm::translate(glm::mat4(1.0f), glm::vec3(0, 1, 0));
  frame.items.push_back(item);
  gl->renderer.Render(frame, {320, 180});
  test::Pixels p = test::ReadFrame(gl->renderer);
  gl->renderer.SaveScreenshot(test::OutputPath("smoke.png"));
  // Camera and box share x = 0 and y = 1, so the box covers the centre.
  glm::vec3 c = p.At(0.5f, 0.5f);
  EXPECT_GT(c.r, 0.3f);
  EXPECT_LT(c.g, 0.2f);
}

}  // namespace rr
