#pragma once
// A level's finish gate: when a collider of a node tagged "Player" enters its trigger, the named
// level opens through the loading screen. Other colliders pass through unnoticed.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/TypeBuilder.h"

namespace rr {

/// Finish trigger (on a node with a trigger collider).
class GameFinish : public Component {
  RR_TYPE(GameFinish)
 public:
  /// Tag of the player's vehicle colliders.
  static constexpr const char* kPlayerTag = "Player";

  std::string level;  ///< scene name of the level to open

  void TriggerEnter(const TriggerContact& contact) override;
};

}  // namespace rr
