#pragma once
// Turns its node about the up axis at a steady rate (demo scenes).
#include "platform/engine/Component.h"
#include "platform/engine/TypeBuilder.h"

namespace rr {

class DemoSpinner : public Component {
  RR_TYPE(DemoSpinner)
 public:
  float degreesPerSecond = 90.0f;
  void EveryFrame() override;
};

}  // namespace rr
