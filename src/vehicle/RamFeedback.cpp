/*
 * On contact with a living zombie, the vehicle's own speed sets a camera stress; at zero nothing
 * happens, otherwise the stress receivers are jolted and the zombie's body gains velocity.
 */
#include "vehicle/RamFeedback.h"

#include <algorithm>

#include "combat/TQ_Enemy.h"
#include "effects/StressReceiver.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Contact.h"
#include "platform/physics/RigidBody.h"

namespace rr {

void RamFeedback::Describe(TypeBuilder<RamFeedback>& t) {
  t.Field("minSpeed", &RamFeedback::minSpeed)
      .Field("fullSpeed", &RamFeedback::fullSpeed)
      .Field("shake", &RamFeedback::shake)
      .Field("throwAlong", &RamFeedback::throwAlong)
      .Field("throwUp", &RamFeedback::throwUp);
}
RR_REGISTER(RamFeedback)

float RamFeedback::StressAt(float kmh) const {
  if (kmh < minSpeed) return 0.0f;
  // The floor of 1 keeps the division valid when both speeds are equal. With the defaults, 20 km/h
  // gives 0.35 * 0.4 = 0.14, 40 gives 0.245 and 60 gives 0.35.
  const float span = std::max(1.0f, fullSpeed - minSpeed);
  return shake * std::clamp(0.4f + 0.6f * (kmh - minSpeed) / span, 0.0f, 1.0f);
}

void RamFeedback::ContactBegin(const Contact& contact) {
  Node* other = contact.otherNode;
  TQ_Enemy* zombie = other ? other->FindInParents<TQ_Enemy>() : nullptr;
  const RigidBody* own = GetNode().Get<RigidBody>();
  if (!zombie || zombie->died || !own) return;
  const glm::vec3 velocity = own->Velocity();
  const float kmh = glm::length(velocity) * 3.6f;
  const float stress = StressAt(kmh);
  if (stress <= 0.0f) return;
  for (StressReceiver* receiver : Engine::Current().FindAll<StressReceiver>()) receiver->InduceStress(stress);
  if (RigidBody* body = zombie->GetNode().Get<RigidBody>()) {
    // Lift grows with speed up to throwUp: 30 km/h of 60 gives 1.5.
    const float lift = throwUp * std::min(1.0f, kmh / std::max(1.0f, fullSpeed));
    body->SetVelocity(body->Velocity() + velocity * throwAlong + glm::vec3(0.0f, lift, 0.0f));
  }
}

}  // namespace rr
