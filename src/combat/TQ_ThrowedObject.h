#pragma once
// What a throwing enemy hurls at the vehicle: it flies straight along its own forward axis,
// passes through everything but the player's vehicle, takes `damage` off the vehicle's health on
// the first touch and removes itself then, or `lifeTime` seconds after it was thrown. Its node
// carries a trigger collider (and a kinematic rigid body, so that it meets static scenery too).
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/TypeBuilder.h"

namespace rr {

class ParticleSystemComponent;

class TQ_ThrowedObject : public Component {
  RR_TYPE(TQ_ThrowedObject)
 public:
  float speed = 10.0f;                       ///< units per second
  float lifeTime = 3.0f;                     ///< seconds until it removes itself
  float damage = 5.0f;                       ///< health the vehicle loses; the thrower sets it
  Handle<ParticleSystemComponent> particle;  ///< optional trail on a node inside the object

  void Enabled() override;
  void EveryFrame() override;
  void TriggerEnter(const TriggerContact& contact) override;

 private:
  void ReleaseParticle();
  bool struck = false;
};

}  // namespace rr
