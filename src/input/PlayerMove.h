#pragma once
// Walks its node without physics while the keys bound to "Forward", "Back", "Left" and "Right"
// are held: along its own forward and right axes (world directions, added to the local position
// as they are), `speed` units per second each. Needs a key-binding component (GameInput).
#include "platform/engine/Component.h"
#include "platform/engine/TypeBuilder.h"

namespace rr {

/// Free movement on the bound keys.
class PlayerMove : public Component {
  RR_TYPE(PlayerMove)
 public:
  float speed = 20.0f;          ///< units per second along each held direction
  bool useUnscaledTime = false; ///< true: moves in real time, also while the game is paused (photo mode)

  void EveryFrame() override;
};

}  // namespace rr
