#pragma once
// An event node's shake source (an explosion, a crash): Delay seconds after its first frame it
// starts the particle effects on its node and below, and adds stress to every shakable node in
// Range, full MaximumStress at its own position falling to none at Range. It acts once.
#include "platform/engine/Component.h"
#include "platform/engine/TypeBuilder.h"

namespace rr {

class TraumaInducer : public Component {
  RR_TYPE(TraumaInducer)
 public:
  float Delay = 1.0f;          ///< seconds from the first frame to the stress
  float MaximumStress = 0.6f;  ///< stress at distance 0
  float Range = 45.0f;         ///< farthest distance reached

  /// The stress a receiver at this distance gets (negative: out of range, it gets nothing).
  float StressAt(float distance) const;

  void FirstFrame() override;

 private:
  Routine Induce();
  void PlayParticles();
};

}  // namespace rr
