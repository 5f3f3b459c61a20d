#pragma once
// Paints draw lists on the CPU so that UI tests can look at what they built without a GPU:
// axis-aligned quads, bilinear texture sampling, alpha blending, as the renderer draws them.
#include "platform/render/DrawList2D.h"

#include <string>
#include <vector>

namespace rr {

/// An RGB picture.
struct RasterImage {
  int width = 0, height = 0;
  std::vector<float> rgb;  // 0..1
  glm::vec3 At(int x, int y) const { return {rgb[(y * width + x) * 3], rgb[(y * width + x) * 3 + 1], rgb[(y * width + x) * 3 + 2]}; }
};

/// Paints the lists over a background colour.
RasterImage Rasterize(const std::vector<DrawList2D>& lists, int width, int height, glm::vec3 background);
/// Writes an RGB PNG; false if it cannot.
bool WritePng(const RasterImage& image, const std::string& path);

}  // namespace rr
