/*
 * Turns 2D draw lists into a float RGB picture on the CPU and writes such a picture as a PNG.
 * Rasterize fills the background, then blends the quads in list order, taking texture colours from
 * Sample; WritePng rounds the result to bytes. Quad coordinates are read as pixels, and a list's
 * transform is not applied.
 */
#include "RasterForTests.h"

#include "platform/render/PngWriter.h"

#include <algorithm>
#include <cmath>

namespace rr {
namespace {

glm::vec4 Sample(const Image& image, glm::vec2 uv) {
  // Texel centres sit at half positions: uv 0.5 in a 4 wide image gives 1.5, an even mix of texels
  // 1 and 2.
  const glm::vec2 p = uv * glm::vec2(image.width, image.height) - 0.5f;
  const int x0 = static_cast<int>(std::floor(p.x)), y0 = static_cast<int>(std::floor(p.y));
  const glm::vec2 f = p - glm::vec2(x0, y0);
  auto texel = [&](int x, int y) {
    // Neighbours beyond the border repeat the edge texel.
    x = std::clamp(x, 0, image.width - 1);
    y = std::clamp(y, 0, image.height - 1);
    const std::uint8_t* t = &image.rgba[(y * image.width + x) * 4];
    return glm::vec4(t[0], t[1], t[2], t[3]) / 255.0f;
  };
  return glm::mix(glm::mix(texel(x0, y0), texel(x0 + 1, y0), f.x), glm::mix(texel(x0, y0 + 1), texel(x0 + 1, y0 + 1), f.x), f.y);
}

}  // namespace

RasterImage Rasterize(const std::vector<DrawList2D>& lists, int width, int height, glm::vec3 background) {
  RasterImage out;
  out.width = width;
  out.height = height;
  out.rgb.resize(static_cast<size_t>(width) * height * 3);
  for (int i = 0; i < width * height; ++i)
    for (int c = 0; c < 3; ++c) out.rgb[i * 3 + c] = background[c];
  for (const DrawList2D& list : lists)
    for (const Quad2D& q : list.quads) {
      const int x0 = std::max(0, static_cast<int>(std::floor(q.min.x))), x1 = std::min(width, static_cast<int>(std::ceil(q.max.x)));
      const int y0 = std::max(0, static_cast<int>(std::floor(q.min.y))), y1 = std::min(height, static_cast<int>(std::ceil(q.max.y)));
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
          const glm::vec2 centre(x + 0.5f, y + 0.5f);
          // The loop bounds are rounded outwards, so pixels whose centre is outside are dropped
          // here: with min.x 10.6 the loop starts at 10, but 10.5 is skipped.
          if (centre.x < q.min.x || centre.x > q.max.x || centre.y < q.min.y || centre.y > q.max.y) continue;
          glm::vec4 c = q.color;
          if (q.image) {
            const glm::vec2 t = (centre - q.min) / (q.max - q.min);
            const glm::vec4 s = Sample(*q.image, q.uvMin + (q.uvMax - q.uvMin) * t);
            // An alpha texture, such as a glyph, gives coverage alone; the colour stays the
            // quad's.
            c = q.alphaTexture ? glm::vec4(glm::vec3(c), c.a * s.a) : c * s;
          }
          float* d = &out.rgb[(static_cast<size_t>(y) * width + x) * 3];
          for (int k = 0; k < 3; ++k) d[k] = d[k] * (1.0f - c.a) + c[k] * c.a;
        }
    }
  return out;
}

bool WritePng(const RasterImage& image, const std::string& path) {
  std::vector<std::uint8_t> bytes(image.rgb.size());
  for (size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = static_cast<std::uint8_t>(std::clamp(image.rgb[i], 0.0f, 1.0f) * 255.0f + 0.5f);
  std::string error;
  return WritePngRgb(path, image.width, image.height, bytes, &error);
}

}  // namespace rr
