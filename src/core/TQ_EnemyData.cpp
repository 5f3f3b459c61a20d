/*
 * Gives the type system the keys of an enemy name's living count.
 */
#include "core/TQ_EnemyData.h"

namespace rr {

void TQ_EnemyData::Describe(TypeBuilder<TQ_EnemyData>& t) {
  t.Field("enemyName", &TQ_EnemyData::enemyName).Field("enemyAmount", &TQ_EnemyData::enemyAmount);
}
RR_REGISTER(TQ_EnemyData)

}  // namespace rr
