/*
 * Registers a canvas's scaling settings as fields and computes pixels per canvas unit from them,
 * falling back to 1 when a size or the fixed scale is not positive.
 */
#include "platform/ui/CanvasScaling.h"

#include "platform/ui/UiFieldTraits.h"

#include <algorithm>
#include <cmath>

namespace rr {

RR_REGISTER(CanvasScaling)

void CanvasScaling::Describe(TypeBuilder<CanvasScaling>& t) {
  t.Field("mode", &CanvasScaling::mode)
      .Field("referenceResolution", &CanvasScaling::referenceResolution)
      .Field("match", &CanvasScaling::match)
      .Field("pixelScale", &CanvasScaling::pixelScale);
}

float CanvasScaling::Scale(glm::vec2 screenSize) const {
  if (mode == CanvasScaleMode::ConstantPixelSize) return pixelScale > 0.0f ? pixelScale : 1.0f;
  if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screenSize.x <= 0.0f ||
      screenSize.y <= 0.0f)
    return 1.0f;
  const float m = std::clamp(match, 0.0f, 1.0f);
  // The size check above keeps both ratios positive, as log2 needs. A 2560x720 screen against
  // 1280x720 gives logs 1 and 0, so match 0.5 yields 2^0.5, about 1.41.
  const float logW = std::log2(screenSize.x / referenceResolution.x);
  const float logH = std::log2(screenSize.y / referenceResolution.y);
  return std::exp2(logW + (logH - logW) * m);
}

}  // namespace rr
