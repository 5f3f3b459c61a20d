#pragma once
// How a canvas turns canvas units into screen pixels, so that one layout fits phones and desktops.
#include "platform/engine/TypeBuilder.h"

#include <glm/glm.hpp>

namespace rr {

/// Whether a canvas keeps its pixel size or scales with the screen.
enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

/// A canvas's scaling settings.
struct CanvasScaling {
  RR_RECORD(CanvasScaling)
  CanvasScaleMode mode = CanvasScaleMode::ScaleWithScreenSize;  ///< how to scale
  glm::vec2 referenceResolution{1280.0f, 720.0f};  ///< screen size the layout was made for
  float match = 0.5f;        ///< 0 follows the width, 1 the height, between blends them
  float pixelScale = 1.0f;   ///< ConstantPixelSize: pixels per canvas unit

  /// Pixels per canvas unit on a screen of this size. The blend is geometric, so a screen twice
  /// as wide and half as high scales 1 at match 0.5.
  float Scale(glm::vec2 screenSize) const;
};

}  // namespace rr
