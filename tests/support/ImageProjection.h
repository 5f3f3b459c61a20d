#pragma once
// Where a world point lands in a rendered image, for screenshot tests that look at one spot.
#include <glm/glm.hpp>

#include "platform/render/Renderer.h"

namespace rr::test {

/// The image position of a world point, as fractions of the image from its top-left corner.
inline glm::vec2 ProjectToImage(const RenderFrame& frame, glm::ivec2 size, glm::vec3 world) {
  glm::vec4 clip = Renderer::ViewProjection(frame.camera, static_cast<float>(size.x) / size.y) * glm::vec4(world, 1.0f);
  glm::vec2 ndc = glm::vec2(clip) / clip.w;
  return {ndc.x * 0.5f + 0.5f, 0.5f - ndc.y * 0.5f};
}

}  // namespace rr::test
