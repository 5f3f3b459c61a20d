#pragma once
// Pushes every physical body within reach of its node once, one frame after its first frame
// (so that the bodies of the same explosion template are in the world by then).
#include "platform/engine/Component.h"
#include "platform/engine/TypeBuilder.h"

namespace rr {

class TQ_ExplosionPhysicsForce : public Component {
  RR_TYPE(TQ_ExplosionPhysicsForce)
 public:
  /// How far the push reaches, in world units.
  static constexpr float kRadius = 10.0f;
  /// How much the push lifts what it strikes (the physics explosion impulse's upward modifier).
  static constexpr float kUpwardModifier = 1.0f;

  float explosionForce = 4.0f;  ///< impulse at the centre, falling off to none at kRadius

  void FirstFrame() override;

 private:
  Routine Push();
};

}  // namespace rr
