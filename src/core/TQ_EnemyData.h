#pragma once
// How many enemies of one name of the current wave are still alive (filled by the wave manager).
#include <string>

#include "platform/engine/TypeBuilder.h"

namespace rr {

/// One enemy name of the current wave and its living count.
struct TQ_EnemyData {
  RR_RECORD(TQ_EnemyData)
  std::string enemyName;  ///< a distinct enemy name of the wave
  int enemyAmount = 0;    ///< enemies of that name still alive
};

}  // namespace rr
