/*
 * Opens the level named by `level` once a collider on a node tagged kPlayerTag enters the trigger.
 * TriggerEnter returns early when the contact has no other collider, then hands the name to
 * LoadLevel.
 */
#include "flow/GameFinish.h"

#include "flow/LoadLevel.h"
#include "platform/engine/FieldTraits.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"

namespace rr {

void GameFinish::Describe(TypeBuilder<GameFinish>& t) { t.Field("level", &GameFinish::level); }
RR_REGISTER(GameFinish)

void GameFinish::TriggerEnter(const TriggerContact& contact) {
  if (!contact.otherCollider || contact.otherCollider->GetNode().Tag() != kPlayerTag) return;
  Log::Info("Reached the finish of " + GetNode().Name() + ", next level: " + level);
  LoadLevel::OpenThroughLoading(level);
}

}  // namespace rr
