#pragma once
// The hand-over between the UI and the renderer: flat lists of coloured, optionally textured quads
// in draw order. The UI fills them; the renderer draws them after the 3D scene (screen lists) or
// inside it with depth test (world lists). Nothing here touches GL.
#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace rr {

/// An RGBA8 image in CPU memory; the renderer uploads it once per version.
struct Image {
  int width = 0;                  ///< pixels
  int height = 0;                 ///< pixels
  std::vector<std::uint8_t> rgba; ///< width*height*4 bytes, rows top to bottom
  std::uint32_t version = 0;      ///< bump after changing pixels so the renderer uploads again
};

/// One quad: a rectangle in the list's space with texture coordinates and a tint.
struct Quad2D {
  glm::vec2 min{0.0f};            ///< top-left corner (screen lists: pixels from the top-left)
  glm::vec2 max{0.0f};            ///< bottom-right corner
  glm::vec2 uvMin{0.0f};          ///< texture coordinate at min
  glm::vec2 uvMax{1.0f};          ///< texture coordinate at max
  glm::vec4 color{1.0f};          ///< tint, multiplied with the texture (or alone without one)
  std::shared_ptr<const Image> image;  ///< texture; null draws a flat colour
  bool alphaTexture = false;      ///< the image's alpha alone is coverage (font atlases)
};

/// Quads of one canvas in draw order.
struct DrawList2D {
  bool worldSpace = false;        ///< false: screen pixels; true: placed by transform in the world
  glm::mat4 transform{1.0f};      ///< world lists: canvas units to world (y up in canvas units)
  int sortOrder = 0;              ///< screen lists draw in increasing order
  std::vector<Quad2D> quads;      ///< in draw order
};

}  // namespace rr
