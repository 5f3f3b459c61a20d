/*
 * Turns a component's own switch into Enabled and Disabled calls, and hands its routine requests
 * to the current Engine.
 */
#include "platform/engine/Component.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"

namespace rr {

void Component::SetEnabled(bool on) {
  if (enabled == on) return;
  enabled = on;
  // Without an active node or before Created has run, only the flag changes; no hook is called.
  if (!node || !node->ActiveInHierarchy() || !created || destroying) return;
  if (on && !live) {
    live = true;
    Enabled();
  } else if (!on && live) {
    live = false;
    Disabled();
  }
}

bool Component::IsActiveAndEnabled() const {
  return enabled && node && node->ActiveInHierarchy() && !destroying;
}

RoutineHandle Component::StartRoutine(Routine routine) { return Engine::Current().StartRoutine(*this, std::move(routine)); }
void Component::StopRoutine(RoutineHandle h) { Engine::Current().StopRoutine(h); }
void Component::StopAllRoutines() { Engine::Current().StopRoutines(*this); }

}  // namespace rr
