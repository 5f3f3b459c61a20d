#include "platform/ui/ImageWidget.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rr {
namespace {

constexpr int kMaskSize = 128;  // smooth enough for rings up to about 200 pixels
constexpr int kMaskSteps = 256;

// Coverage of a pie that starts at the top and runs clockwise (counter-clockwise when reversed).
void PaintRadialMask(Image& mask, float amount, bool reversed) {
  mask.width = mask.height = kMaskSize;
  mask.rgba.assign(kMaskSize * kMaskSize * 4, 255);
  for (int y = 0; y < kMaskSize; ++y)
    for (int x = 0; x < kMaskSize; ++x) {
      const float dx = (x + 0.5f) / kMaskSize - 0.5f, dy = (y + 0.5f) / kMaskSize - 0.5f;
      float turn = std::atan2(reversed ? -dx : dx, -dy) / (2.0f * std::numbers::pi_v<float>);
      if (turn < 0.0f) turn += 1.0f;
      mask.rgba[(y * kMaskSize + x) * 4 + 3] = turn < amount ? 255 : 0;
    }
  ++mask.version;
}

}  // namespace

RR_REGISTER(ImageWidget)

void ImageWidget::Describe(TypeBuilder<ImageWidget>& t) {
  t.Field("color", &ImageWidget::color)
      .Field("fillMethod", &ImageWidget::fillMethod)
      .Field("fillAmount", &ImageWidget::fillAmount_)
      .Field("fillFromEnd", &ImageWidget::fillFromEnd)
      .Field("blocksInput", &ImageWidget::blocksInput);
  t.Operation("SetFillAmount", &ImageWidget::SetFillAmount);
  RegisterUiArgumentType<ImageWidget>();
}

void ImageWidget::SetFillAmount(float amount) {
  fillAmount_ = std::clamp(std::isnan(amount) ? 0.0f : amount, 0.0f, 1.0f);
}

void ImageWidget::Draw(UiDrawContext& context, const Rect& rect) {
  if (blocksInput) context.Hit(*this, rect);
  Quad2D q = context.MakeQuad(rect, color, image);
  if (q.color.a <= 0.0f) return;
  // Content may author any amount; what shows is kept within 0 to 1.
  SetFillAmount(fillAmount_);
  const float f = fillMethod == FillMethod::None ? 1.0f : fillAmount_;
  if (f <= 0.0f) return;
  const int axis = fillMethod == FillMethod::Vertical ? 1 : 0;
  if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
    // Vertical bars grow upward from the bottom, as progress bars do; fillFromEnd flips both.
    const bool fromMax = (axis == 1) != fillFromEnd;
    const float full = q.max[axis] - q.min[axis];
    if (fromMax) {
      q.min[axis] = q.max[axis] - full * f;
      q.uvMin[axis] = q.uvMax[axis] - (q.uvMax[axis] - q.uvMin[axis]) * f;
    } else {
      q.max[axis] = q.min[axis] + full * f;
      q.uvMax[axis] = q.uvMin[axis] + (q.uvMax[axis] - q.uvMin[axis]) * f;
    }
  } else if (fillMethod == FillMethod::Radial && f < 1.0f) {
    const int step = static_cast<int>(std::round(f * kMaskSteps));
    if (!radialMask_) radialMask_ = std::make_shared<Image>();
    if (step != radialMaskStep_) {
      PaintRadialMask(*radialMask_, static_cast<float>(step) / kMaskSteps, fillFromEnd);
      radialMaskStep_ = step;
    }
    // A texture and a pie mask cannot both apply to one quad; the pie keeps the colour.
    q.image = radialMask_;
    q.alphaTexture = true;
  }
  context.list->quads.push_back(std::move(q));
}

}  // namespace rr
