/*
 * Freezes a rigid body at creation and hands it to the simulation on the first contact that passes
 * both the speed and the layer test.
 */
#include "combat/TQ_Fragments.h"

#include <glm/glm.hpp>

#include "platform/engine/Layers.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/physics/Contact.h"
#include "platform/physics/RigidBody.h"

namespace rr {

void TQ_Fragments::Describe(TypeBuilder<TQ_Fragments>& t) { t.Field("rigid", &TQ_Fragments::rigid); }
RR_REGISTER(TQ_Fragments)

void TQ_Fragments::Created() {
  rigid = GetNode().Get<RigidBody>();
  if (!rigid) {
    Log::Error("TQ_Fragments on '" + GetNode().Path() + "' needs a RigidBody on the same node; add one to the template.");
    return;
  }
  rigid->SetKinematic(true);
  rigid->Sleep();
}

void TQ_Fragments::ContactBegin(const Contact& contact) {
  if (freed || !rigid) return;
  // A strike at exactly kMinimumImpact passes, since the comparison turns away slower ones alone.
  if (glm::length(contact.relativeVelocity) < kMinimumImpact) return;
  // Pieces resting on each other must not shake the whole stack loose.
  if (contact.otherNode && contact.otherNode->Layer() == Layers::NameToLayer("Fragment")) return;
  // Nothing clears this again, so later contacts stop at the first test.
  freed = true;
  rigid->SetKinematic(false);
  rigid->WakeUp();
}

}  // namespace rr
