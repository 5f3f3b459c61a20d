#pragma once
// The enemy's animation relay: it answers the enemy's five named messages by asking each of its
// animators to play the matching state. Point an enemy's message names at these operations
// (WalkingAnim, AttackAnim, DyingAnim, OnHitAnim, OnStandingUpAnim). SetMoveSpeedFactor (the
// wave manager's, for the daily wave's double speed) switches the walk to `movingFast`, whose
// state in the animator file plays the walk clip at that pace, so the feet do not slide.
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
  std::string movingFast = "Walking Fast";          ///< state of WalkingAnim while moving faster than authored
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
  /// How many times its authored speed the zombie moves: above 1 the walk plays `movingFast`
  /// (a walk under way switches at once).
  void SetMoveSpeedFactor(float factor);

  void FirstFrame() override;

 private:
  void Play(const std::string& state);
  const std::string& Walk() const { return moveSpeedFactor_ > 1.0f ? movingFast : moving; }
  float moveSpeedFactor_ = 1.0f;
};

}  // namespace rr
