#pragma once
// Procedural surface textures for ground and road materials, made on the CPU so they need no
// image files and can be checked headless.
#include "platform/render/DrawList2D.h"
#include "platform/render/Material.h"

namespace rr {

/// Full-size edge of a pattern texture in texels, before the quality's texture limit halves it.
inline constexpr int kPatternTextureSize = 512;

/// Builds the pattern's RGBA image at size x size texels (a power of two; the look does not
/// depend on the size beyond detail). Colours are multipliers of the material's albedo.
Image BuildPatternImage(SurfacePattern pattern, int size);

}  // namespace rr
