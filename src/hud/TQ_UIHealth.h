#pragma once
// Keeps a world-space bar or label turned toward the screen's camera: every frame its node's
// forward axis points at the main camera.
#include "platform/engine/Component.h"
#include "platform/engine/TypeBuilder.h"

namespace rr {

/// Turns its node to face the main camera.
class TQ_UIHealth : public Component {
  RR_TYPE(TQ_UIHealth)
 public:
  void EveryFrame() override;
};

}  // namespace rr
