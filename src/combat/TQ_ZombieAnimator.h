#pragma once
// The enemy's animation relay: it answers the enemy's five named messages by asking each of its
// animators to play the matching state. Point an enemy's message names at these operations
// (WalkingAnim, AttackAnim, DyingAnim, OnHitAnim, OnStandingUpAnim).
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/TypeBuilder.h"

namespace rr {

class AnimatorComponent;

/// Relay from enemy messages to animator states.
class TQ_ZombieAnimator : public Component {
  RR_TYPE(TQ_ZombieAnimator)
 public:
  std::vector<Handle<AnimatorComponent>> animator;  ///< empty: every animator on this node and below
  std::string moving = "Walking";                   ///< state of WalkingAnim
  std::string attacking = "Attacking";              ///< state of AttackAnim
  std::string dying = "Dying";                      ///< state of DyingAnim
  std::string hit = "Hit";                          ///< state of OnHitAnim
  std::string standingUp = "Standing Up";           ///< state of OnStandingUpAnim

  /// Plays `moving`.
  void WalkingAnim();
  /// Plays `attacking`.
  void AttackAnim();
  /// Plays `dying`.
  void DyingAnim();
  /// Plays `hit`.
  void OnHitAnim();
  /// Plays `standingUp`.
  void OnStandingUpAnim();

  void FirstFrame() override;

 private:
  void Play(const std::string& state);
};

}  // namespace rr
