#pragma once
// Sizes a HUD canvas by the player's HUD scale setting: the canvas's reference resolution as
// authored, divided by the scale, so 110% draws everything a tenth larger. The scale is held
// back where the canvas would then be smaller than `fitSize` canvas units (its largest panel
// with a margin), so nothing leaves a wide, short screen. Put it beside the Canvas of a level's HUD.
#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/TypeBuilder.h"

namespace rr {

/// Follows the HUD scale setting on its node's canvas.
class HudScale : public Component {
  RR_TYPE(HudScale)
 public:
  glm::vec2 fitSize{0.0f};  ///< canvas units the canvas keeps at least (0: no limit)

  /// The scale in use on a screen of this size: the setting, held back to keep fitSize.
  float ScaleFor(glm::vec2 screenSize) const;

  void Created() override;
  void EveryFrame() override;

 private:
  void Apply(glm::vec2 screenSize);
  glm::vec2 authored{0.0f};
  int applied = -1;
  glm::vec2 appliedScreen{0.0f};
};

}  // namespace rr
