#include "combat/TQ_ZombieAnimator.h"

#include "platform/engine/Node.h"
#include "platform/render/AnimatorComponent.h"

namespace rr {

void TQ_ZombieAnimator::Describe(TypeBuilder<TQ_ZombieAnimator>& t) {
  t.Field("animator", &TQ_ZombieAnimator::animator)
      .Field("moving", &TQ_ZombieAnimator::moving)
      .Field("movingFast", &TQ_ZombieAnimator::movingFast)
      .Field("attacking", &TQ_ZombieAnimator::attacking)
      .Field("dying", &TQ_ZombieAnimator::dying)
      .Field("hit", &TQ_ZombieAnimator::hit)
      .Field("standingUp", &TQ_ZombieAnimator::standingUp)
      .Operation("WalkingAnim", &TQ_ZombieAnimator::WalkingAnim)
      .Operation("AttackAnim", &TQ_ZombieAnimator::AttackAnim)
      .Operation("DyingAnim", &TQ_ZombieAnimator::DyingAnim)
      .Operation("OnHitAnim", &TQ_ZombieAnimator::OnHitAnim)
      .Operation("OnStandingUpAnim", &TQ_ZombieAnimator::OnStandingUpAnim)
      .Operation("SetMoveSpeedFactor", &TQ_ZombieAnimator::SetMoveSpeedFactor);
}
RR_REGISTER(TQ_ZombieAnimator)

void TQ_ZombieAnimator::FirstFrame() {
  if (!animator.empty()) return;
  for (AnimatorComponent* a : GetNode().FindAllInChildren<AnimatorComponent>(true)) animator.emplace_back(a);
}

void TQ_ZombieAnimator::WalkingAnim() { Play(Walk()); }
void TQ_ZombieAnimator::AttackAnim() { Play(attacking); }
void TQ_ZombieAnimator::DyingAnim() { Play(dying); }
void TQ_ZombieAnimator::OnHitAnim() { Play(hit); }
void TQ_ZombieAnimator::OnStandingUpAnim() { Play(standingUp); }

void TQ_ZombieAnimator::SetMoveSpeedFactor(float factor) {
  moveSpeedFactor_ = factor;
  for (const Handle<AnimatorComponent>& a : animator)
    if (AnimatorComponent* playing = a.Get()) {
      const std::string now = playing->GetAnimator().CurrentState();
      if (now == moving || now == movingFast) playing->PlayState(Walk());
    }
}

void TQ_ZombieAnimator::Play(const std::string& state) {
  for (const Handle<AnimatorComponent>& a : animator)
    if (AnimatorComponent* playing = a.Get()) playing->PlayState(state);
}

}  // namespace rr
