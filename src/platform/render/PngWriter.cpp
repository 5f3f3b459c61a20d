/*
 * Checks the pixel buffer against the stated size, then passes it to stb_image_write and turns
 * either failure into a message that names the path.
 */
#include "platform/render/PngWriter.h"

// Static, so no other user of the same single-file library can clash with this copy.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace rr {

bool WritePngRgb(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb,
                 std::string* error) {
  // The encoder trusts the dimensions, so the size must match exactly: 4x2 pixels need 24 bytes.
  // Widening to size_t first keeps large products from overflowing int.
  if (width <= 0 || height <= 0 || rgb.size() != static_cast<std::size_t>(width) * height * 3) {
    if (error != nullptr) *error = path + ": no image to write (" + std::to_string(width) + "x" + std::to_string(height) + ")";
    return false;
  }
  if (stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3) == 0) {
    if (error != nullptr) *error = path + ": cannot write the PNG file (check that the folder exists and is writable)";
    return false;
  }
  return true;
}

}  // namespace rr
