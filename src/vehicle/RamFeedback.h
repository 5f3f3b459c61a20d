#pragma once
// Makes a ram read as a hit: a zombie the vehicle runs into at ramming speed is thrown along the
// vehicle's way and up, and the camera gives a short jolt that grows with the speed. The harm
// itself stays the zombie's own contact rule; this only adds what the player sees.
#include "platform/engine/Component.h"
#include "platform/engine/TypeBuilder.h"

namespace rr {

/// Ram feel on a vehicle's root node, beside its TQ_PlayerManager.
class RamFeedback : public Component {
  RR_TYPE(RamFeedback)
 public:
  float minSpeed = 20.0f;      ///< km/h: slower touches are no rams
  float fullSpeed = 60.0f;     ///< km/h at which the jolt is at its strongest
  float shake = 0.35f;         ///< camera stress of a ram at fullSpeed or faster
  float throwAlong = 0.6f;     ///< share of the vehicle's velocity the zombie takes on
  float throwUp = 3.0f;        ///< upward speed given to the zombie, units per second at fullSpeed

  /// The camera stress of a ram at this speed: 0 below minSpeed, rising to `shake` at fullSpeed.
  float StressAt(float kmh) const;

  void ContactBegin(const Contact& contact) override;
};

}  // namespace rr
