/*
 * Enters a collider into the physics system while it is enabled, and rebuilds it by removing and
 * adding it again.
 */
#include "platform/physics/Collider.h"

#include "platform/physics/PhysicsSystem.h"

namespace rr {

void Collider::Enabled() { PhysicsSystem::Get().Add(*this); }
void Collider::Disabled() {
  if (system_) system_->Remove(*this);
}

void Collider::Refresh() {
  if (!system_) return;
  PhysicsSystem* s = system_;
  s->Remove(*this);
  s->Add(*this);
}

}  // namespace rr
