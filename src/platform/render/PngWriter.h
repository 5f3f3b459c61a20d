#pragma once
// Writes RGB images as PNG files (screenshots, test images).
#include <cstdint>
#include <string>
#include <vector>

namespace rr {

/// Writes width x height RGB pixels (rows top to bottom) as a PNG; false with the reason in error.
bool WritePngRgb(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb,
                 std::string* error);

}  // namespace rr
