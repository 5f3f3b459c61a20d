#pragma once
// Sizes a HUD canvas by the player's HUD scale setting: the canvas's reference resolution as
// authored, divided by the scale, so 110% draws everything a tenth larger. Put it beside the
// Canvas of a level's HUD.
#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/TypeBuilder.h"

namespace rr {

/// Follows the HUD scale setting on its node's canvas.
class HudScale : public Component {
  RR_TYPE(HudScale)
 public:
  void Created() override;
  void EveryFrame() override;

 private:
  void Apply();
  glm::vec2 authored{0.0f};
  int applied = -1;
};

}  // namespace rr
