#include "combat/TQ_ThrowedObject.h"

#include "core/DamageHooks.h"
#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/engine/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
#include "platform/render/ParticleSystemComponent.h"
#include "vehicle/TQ_PlayerManager.h"

namespace rr {

void TQ_ThrowedObject::Describe(TypeBuilder<TQ_ThrowedObject>& t) {
  t.Field("speed", &TQ_ThrowedObject::speed)
      .Field("lifeTime", &TQ_ThrowedObject::lifeTime)
      .Field("damage", &TQ_ThrowedObject::damage)
      .Field("particle", &TQ_ThrowedObject::particle);
}
RR_REGISTER(TQ_ThrowedObject)

void TQ_ThrowedObject::Enabled() { Engine::Current().Destroy(GetNode(), lifeTime); }

void TQ_ThrowedObject::EveryFrame() { GetNode().Translate({0.0f, 0.0f, speed * Time::Delta()}, Space::Self); }

void TQ_ThrowedObject::TriggerEnter(const TriggerContact& contact) {
  // Several colliders of the vehicle may be met in one step; it is hurt once.
  if (struck || !contact.otherCollider) return;
  TQ_PlayerManager* vehicle = contact.otherCollider->GetNode().FindInParents<TQ_PlayerManager>();
  if (!vehicle) return;  // enemies, props, terrain: fly on
  struck = true;
  DamageHooks::HealthBlow(DamageHooks::kThrown, damage, vehicle->hp, vehicle->died);
  vehicle->ChangeHP(-damage);
  ReleaseParticle();
  Engine::Current().Destroy(GetNode());
}

void TQ_ThrowedObject::ReleaseParticle() {
  ParticleSystemComponent* trail = particle.Get();
  if (!trail) return;
  Node& node = trail->GetNode();
  // Its local values become world values, as authored; the emitted particles live on.
  node.SetParent(nullptr, false);
  trail->SetEmission(false);
  // Nothing else owns the detached trail: it goes once its last particles have died.
  Engine::Current().Destroy(node, std::max(trail->lifetime.x, trail->lifetime.y));
}

}  // namespace rr
