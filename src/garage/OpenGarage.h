#pragma once
// Loads the garage (build index 1) on its first frame: the start scene's way into the game until
// a boot screen takes its place.
#include "platform/engine/Component.h"
#include "platform/engine/TypeBuilder.h"

namespace rr {

/// Opens the garage at once.
class OpenGarage : public Component {
  RR_TYPE(OpenGarage)
 public:
  void FirstFrame() override;
};

}  // namespace rr
