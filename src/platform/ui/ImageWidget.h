#pragma once
// An image: a coloured (optionally textured) rectangle, optionally filled only in part, as
// progress bars and health rings are.
#include "platform/engine/TypeBuilder.h"
#include "platform/ui/UiFieldTraits.h"
#include "platform/ui/UiListener.h"
#include "platform/ui/Widget.h"

#include <memory>

namespace rr {

/// A coloured or textured rectangle.
class ImageWidget : public Widget {
  RR_TYPE(ImageWidget)

 public:
  glm::vec4 color{1.0f};                 ///< tint (or the colour, without a texture)
  std::shared_ptr<const Image> image;    ///< texture set in code; null draws flat colour
  FillMethod fillMethod = FillMethod::None;  ///< how the fill amount is shown
  bool fillFromEnd = false;              ///< fill from the right / top / counter-clockwise
  bool blocksInput = true;               ///< the pointer stops here (panel backgrounds)

  /// The shown part, 0 to 1.
  float FillAmount() const { return fillAmount_; }
  /// Sets the shown part; kept within 0 to 1.
  void SetFillAmount(float amount);

  void Draw(UiDrawContext& context, const Rect& rect) override;

 private:
  float fillAmount_ = 1.0f;
  std::shared_ptr<Image> radialMask_;
  int radialMaskStep_ = -1;
};

}  // namespace rr
