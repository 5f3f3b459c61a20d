#pragma once
// One line of a wave's roster: an enemy template and how many of it to spawn.
#include <string>

#include "platform/engine/Handle.h"
#include "platform/engine/Node.h"
#include "platform/engine/TypeBuilder.h"

namespace rr {

/// A roster entry of a wave.
struct TQ_WaveUnit {
  RR_RECORD(TQ_WaveUnit)
  Handle<Node> enemy;          ///< enemy template (its root carries TQ_Enemy)
  std::string name = "Enemy";  ///< counted under this name; authored equal to the template's enemyName
  int amount = 0;              ///< how many are spawned
  int points = 10;             ///< unused: an enemy's points come from its template
};

}  // namespace rr
