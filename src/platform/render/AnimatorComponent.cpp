#include "platform/render/AnimatorComponent.h"

#include "platform/content/ContentErrors.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Time.h"
#include "platform/render/RenderFieldTraits.h"

namespace rr {

void AnimatorComponent::Describe(TypeBuilder<AnimatorComponent>& t) {
  t.Field("controller", &AnimatorComponent::controller)
      .Operation("PlayState", &AnimatorComponent::PlayState)
      .Operation("PlayCurrent", &AnimatorComponent::PlayCurrent);
}

RR_REGISTER(AnimatorComponent)

void AnimatorComponent::Created() {
  if (controller.empty()) return;
  std::string error;
  auto desc = FindAnimator(controller, &error);
  if (!desc) {
    ContentErrors::Report("Animator on '" + GetNode().Path() + "': " + error);
    return;
  }
  animator = Animator(*desc);
}

void AnimatorComponent::PlayState(std::string name) {
  if (animator.Layers().empty()) {
    Log::Error("Animator on '" + GetNode().Path() + "' has no controller to play \"" + name +
               "\": set its controller field to an animator file name");
    return;
  }
  animator.PlayState(name);
}

void AnimatorComponent::PlayCurrent() { animator.PlayCurrent(); }

void AnimatorComponent::EveryFrame() {
  if (animator.Layers().empty()) return;
  animator.Update(Time::Delta());
  animator.SampleSlots(pose);
  const std::vector<std::string>& paths = animator.Paths();
  targets.resize(paths.size());
  for (std::size_t i = 0; i < paths.size(); ++i) {
    const LocalPose& p = pose[i];
    if (!p.position && !p.rotation && !p.scale) continue;
    Handle<Node>& target = targets[i];
    if (!target) target = paths[i].empty() ? &GetNode() : GetNode().Find(paths[i]);
    Node* node = target.Get();
    if (node == nullptr) continue;
    if (p.position) node->SetLocalPosition(*p.position);
    if (p.rotation) node->SetLocalRotation(*p.rotation);
    if (p.scale) node->SetLocalScale(*p.scale);
  }
}

}  // namespace rr
