#pragma once
// On every prop template: the footprint used to keep scattered copies from clipping each other,
// and the range of the random turn a copy gets. The footprint is removed once a copy is placed.
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/TypeBuilder.h"
#include "platform/physics/BoxCollider.h"

namespace rr {

/// A scatterable prop.
class TQ_Prop : public Component {
  RR_TYPE(TQ_Prop)
 public:
  Handle<BoxCollider> triggerCollider;  ///< footprint for the clipping test (may be empty)
  float minRotation = 0.0f;             ///< lower end of the random turn, degrees
  float maxRotation = 359.5f;           ///< upper end of the random turn, degrees
};

}  // namespace rr
