/*
 * Passes the enemy's messages on to a list of animators and keeps their walk in step with the
 * zombie's speed. FirstFrame settles the list and sorts out which animators take the speed
 * parameter; from then on SetWalkRate writes the rate to those. It runs on each WalkingAnim and
 * SetMoveSpeedFactor, so a speed changed elsewhere shows at the next of these calls. The rate is a
 * ratio of speeds, which is why walkClipSpeed has to be finite and above 0.
 */
#include "combat/TQ_ZombieAnimator.h"

#include "combat/TQ_Enemy.h"
#include "platform/content/ContentErrors.h"
#include "platform/engine/Node.h"
#include "platform/render/AnimatorComponent.h"

#include "platform/engine/Log.h"

#include <algorithm>
#include <cmath>
#include <set>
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
  // WalkRate divides by this value, so zero, negative, infinite and NaN settings are all replaced
  // by 1.
  if (!(std::isfinite(walkClipSpeed) && walkClipSpeed > 0.0f)) {
    std::ostringstream shown;
    shown << walkClipSpeed;
    ContentErrors::Report("TQ_ZombieAnimator on '" + GetNode().Path() + "': walkClipSpeed is " + shown.str() +
                          "; set it to the metres per second the walk clip was made for (above 0)");
    walkClipSpeed = 1.0f;
  }
  if (animator.empty())
    for (AnimatorComponent* a : GetNode().FindAllInChildren<AnimatorComponent>(true)) animator.emplace_back(a);
  // With an empty parameter name paced_ stays empty and SetWalkRate has nothing to write.
  paced_.clear();
  if (!walkSpeedParameter->empty())
    for (const Handle<AnimatorComponent>& a : animator)
      if (AnimatorComponent* playing = a.Get()) {
        if (HasWalkSpeedParameter(*playing)) paced_.push_back(a);
      }
  // Must be set first, since SetWalkRate returns at once while it is false.
  pacedKnown_ = true;
  SetWalkRate();
}

// Decides whether an animator joins paced_; one without a description is let in unchecked.
bool TQ_ZombieAnimator::HasWalkSpeedParameter(const AnimatorComponent& playing) const {
  const AnimatorDescription* desc = playing.GetAnimator().Description();
  if (desc == nullptr) return true;  // no controller: the animator itself says so once
  const std::vector<std::string>& names = desc->parameters;
  if (std::find(names.begin(), names.end(), walkSpeedParameter) != names.end()) return true;
  // One line for every zombie of a template (instances keep its root's name), however many spawn.
  static std::set<std::string> said;
  // insert reports false for a key already held, which ends repeats here. The line breaks keep the
  // three parts apart, so "ab" with "c" does not equal "a" with "bc".
  if (!said.insert(GetNode().Name() + "\n" + playing.controller + "\n" + walkSpeedParameter).second) return false;
  std::string list;
  for (const std::string& n : names) list += (list.empty() ? "\"" : ", \"") + n + "\"";
  const std::string file =
      playing.controller.empty() ? "its animator file" : "content/animations/" + playing.controller + ".animator.json";
  Log::Error("TQ_ZombieAnimator on '" + GetNode().Path() +
             "' (said once for all zombies of that name): its animator has no float parameter \"" +
             walkSpeedParameter + "\" (it has " + (list.empty() ? "none" : list) +
             "), so its zombies walk at the clip's own pace; give the walk state of " + file +
             " \"speedParameter\": \"" + walkSpeedParameter +
             "\", or set walkSpeedParameter to one the animator has, or to \"\" for none");
  return false;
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

// A moveSpeed of 3 with a walkClipSpeed of 1.5 gives 2, twice the clip's pace. Without an enemy
// the factor itself is the rate and walkClipSpeed plays no part.
float TQ_ZombieAnimator::WalkRate() const {
  if (const TQ_Enemy* enemy = GetNode().Get<TQ_Enemy>()) return enemy->moveSpeed / walkClipSpeed;
  return moveSpeedFactor_;
}

void TQ_ZombieAnimator::SetWalkRate() {
  if (!pacedKnown_) return;  // before the first frame; FirstFrame sets it
  const float rate = WalkRate();
  for (const Handle<AnimatorComponent>& a : paced_)
    if (AnimatorComponent* playing = a.Get()) playing->SetFloat(walkSpeedParameter, rate);
}

// Handles are resolved at each call, so an animator that has gone is skipped; before FirstFrame an
// unset list is still empty and nothing plays.
void TQ_ZombieAnimator::Play(const std::string& state) {
  for (const Handle<AnimatorComponent>& a : animator)
    if (AnimatorComponent* playing = a.Get()) playing->PlayState(state);
}

}  // namespace rr
