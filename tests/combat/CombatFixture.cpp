/*
 * Binds the five message names to the log's methods, so that messages sent by name end up in its
 * list.
 */
#include "combat/CombatFixture.h"

namespace rr::test {

void CombatMessageLog::Describe(TypeBuilder<CombatMessageLog>& t) {
  t.Operation("WalkingMethod", &CombatMessageLog::Walking)
      .Operation("AttackingMethod", &CombatMessageLog::Attacking)
      .Operation("DyingMethod", &CombatMessageLog::Dying)
      .Operation("OnHitMethod", &CombatMessageLog::OnHit)
      .Operation("OnStandingUpMethod", &CombatMessageLog::StandingUp);
}
RR_REGISTER(CombatMessageLog)

}  // namespace rr::test
