#pragma once
// The enemy's animation relay: it answers the enemy's five named messages by asking each of its
// animators to play the matching state. Point an enemy's message names at these operations
// (WalkingAnim, AttackAnim, DyingAnim, OnHitAnim, OnStandingUpAnim). So that the feet do not
// slide, it sets the animators' `walkSpeedParameter` (the walk state's "speedParameter") to how
// many times `walkClipSpeed` the zombie moves: its TQ_Enemy's moveSpeed, which the wave manager
// multiplies for the daily wave's double speed before it sends SetMoveSpeedFactor. An animator
// without that parameter is said once per template, with the fix, and keeps its clip's pace.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/SharedValue.h"
#include "platform/engine/TypeBuilder.h"

namespace rr {

class AnimatorComponent;

/// Relay from enemy messages to animator states.
class TQ_ZombieAnimator : public Component {
  RR_TYPE(TQ_ZombieAnimator)
 public:
  std::vector<Handle<AnimatorComponent>> animator;  ///< empty: every animator on this node and below
  SharedString moving = "Walking";                   ///< state of WalkingAnim
  SharedString attacking = "Attacking";              ///< state of AttackAnim
  SharedString dying = "Dying";                      ///< state of DyingAnim
  SharedString hit = "Hit";                          ///< state of OnHitAnim
  SharedString standingUp = "Standing Up";           ///< state of OnStandingUpAnim
  SharedString walkSpeedParameter = "walkSpeed";     ///< animator float parameter of the walk's pace; "" none
  float walkClipSpeed = 1.0f;                       ///< metres per second at which the walk clip's feet keep pace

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
  /// How many times its authored speed the zombie moves; the walk's pace follows at once. With
  /// a TQ_Enemy on this node the pace follows its moveSpeed (which already holds the factor).
  void SetMoveSpeedFactor(float factor);
  /// The walk's pace the animators are given: the zombie's speed over `walkClipSpeed`.
  float WalkRate() const;

  void FirstFrame() override;

 private:
  void Play(const std::string& state);
  void SetWalkRate();
  bool HasWalkSpeedParameter(const AnimatorComponent& playing) const;
  float moveSpeedFactor_ = 1.0f;
  std::vector<Handle<AnimatorComponent>> paced_;  // the animators that have walkSpeedParameter
  bool pacedKnown_ = false;                       // paced_ is filled (at the first frame)
};

}  // namespace rr
