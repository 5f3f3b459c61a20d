#include "combat/TQ_ZombieAnimator.h"

#include "combat/TQ_Enemy.h"
#include "platform/content/ContentErrors.h"
#include "platform/engine/Node.h"
#include "platform/render/AnimatorComponent.h"

#include <cmath>
#include <sstream>

namespace rr {

void TQ_ZombieAnimator::Describe(TypeBuilder<TQ_ZombieAnimator>& t) {
  t.Field("animator", &TQ_ZombieAnimator::animator)
      .Field("moving", &TQ_ZombieAnimator::moving)
      .Field("attacking", &TQ_ZombieAnimator::attacking)
      .Field("dying", &TQ_ZombieAnimator::dying)
      .Field("hit", &TQ_ZombieAnimator::hit)
      .Field("standingUp", &TQ_ZombieAnimator::standingUp)
      .Field("walkSpeedParameter", &TQ_ZombieAnimator::walkSpeedParameter)
      .Field("walkClipSpeed", &TQ_ZombieAnimator::walkClipSpeed)
      .Operation("WalkingAnim", &TQ_ZombieAnimator::WalkingAnim)
      .Operation("AttackAnim", &TQ_ZombieAnimator::AttackAnim)
      .Operation("DyingAnim", &TQ_ZombieAnimator::DyingAnim)
      .Operation("OnHitAnim", &TQ_ZombieAnimator::OnHitAnim)
      .Operation("OnStandingUpAnim", &TQ_ZombieAnimator::OnStandingUpAnim)
      .Operation("SetMoveSpeedFactor", &TQ_ZombieAnimator::SetMoveSpeedFactor);
}
RR_REGISTER(TQ_ZombieAnimator)

void TQ_ZombieAnimator::FirstFrame() {
  if (!(std::isfinite(walkClipSpeed) && walkClipSpeed > 0.0f)) {
    std::ostringstream shown;
    shown << walkClipSpeed;
    ContentErrors::Report("TQ_ZombieAnimator on '" + GetNode().Path() + "': walkClipSpeed is " + shown.str() +
                          "; set it to the metres per second the walk clip was made for (above 0)");
    walkClipSpeed = 1.0f;
  }
  if (animator.empty())
    for (AnimatorComponent* a : GetNode().FindAllInChildren<AnimatorComponent>(true)) animator.emplace_back(a);
  SetWalkRate();
}

void TQ_ZombieAnimator::WalkingAnim() {
  SetWalkRate();  // moveSpeed may have changed since the last walk
  Play(moving);
}
void TQ_ZombieAnimator::AttackAnim() { Play(attacking); }
void TQ_ZombieAnimator::DyingAnim() { Play(dying); }
void TQ_ZombieAnimator::OnHitAnim() { Play(hit); }
void TQ_ZombieAnimator::OnStandingUpAnim() { Play(standingUp); }

void TQ_ZombieAnimator::SetMoveSpeedFactor(float factor) {
  moveSpeedFactor_ = factor;
  SetWalkRate();
}

float TQ_ZombieAnimator::WalkRate() const {
  if (const TQ_Enemy* enemy = GetNode().Get<TQ_Enemy>()) return enemy->moveSpeed / walkClipSpeed;
  return moveSpeedFactor_;
}

void TQ_ZombieAnimator::SetWalkRate() {
  if (walkSpeedParameter.empty()) return;
  const float rate = WalkRate();
  for (const Handle<AnimatorComponent>& a : animator)
    if (AnimatorComponent* playing = a.Get()) playing->SetFloat(walkSpeedParameter, rate);
}

void TQ_ZombieAnimator::Play(const std::string& state) {
  for (const Handle<AnimatorComponent>& a : animator)
    if (AnimatorComponent* playing = a.Get()) playing->PlayState(state);
}

}  // namespace rr
