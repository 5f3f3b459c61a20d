#include "platform/render/AnimatorComponent.h"

#include "platform/content/ContentErrors.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Time.h"
#include "platform/render/CameraComponent.h"
#include "platform/render/RenderFieldTraits.h"

#include <bit>

namespace rr {

void AnimatorComponent::Describe(TypeBuilder<AnimatorComponent>& t) {
  t.Field("controller", &AnimatorComponent::controller)
      .Operation("PlayState", &AnimatorComponent::PlayState)
      .Operation("PlayCurrent", &AnimatorComponent::PlayCurrent);
}

RR_REGISTER(AnimatorComponent)

void AnimatorComponent::Created() {
  // A far animator's frames are its own count from here, shifted by a mix of where it starts:
  // a wave spawned at once spreads over the frames, and a replay (ids and the frame count run
  // on, positions and game time come back) writes the same poses on the same frames.
  const glm::vec3 at = GetNode().Position();
  std::uint64_t mix = 0;
  for (int i = 0; i < 3; ++i) mix = (mix ^ std::bit_cast<std::uint32_t>(at[i])) * 0x9E3779B97F4A7C15ull;
  phase = static_cast<std::uint32_t>(mix >> 40);
  if (controller.empty()) return;
  std::string error;
  auto desc = FindAnimator(controller, &error);
  if (!desc) {
    ContentErrors::Report("Animator on '" + GetNode().Path() + "': " + error);
    return;
  }
  animator = Animator(std::move(desc));
}

void AnimatorComponent::PlayState(std::string name) {
  if (animator.Layers().empty()) {
    Log::Error("Animator on '" + GetNode().Path() + "' has no controller to play \"" + name +
               "\": set its controller field to an animator file name");
    return;
  }
  animator.PlayState(name);
  poseSettled = false;
}

void AnimatorComponent::SetFloat(const std::string& name, float value) {
  if (animator.Layers().empty()) {
    Log::Error("Animator on '" + GetNode().Path() + "' has no controller to set \"" + name +
               "\": set its controller field to an animator file name");
    return;
  }
  animator.SetFloat(name, value);
}

void AnimatorComponent::PlayCurrent() {
  animator.PlayCurrent();
  poseSettled = false;
}

bool AnimatorComponent::PoseDueThisFrame() const {
  const AnimatorDescription* desc = animator.Description();
  if (!desc || desc->farPoses.empty()) return true;
  // A figure that may skip frames far off is only there for the eye: a run nobody watches skips all.
  if (Engine::Current().Unseen()) return false;
  const CameraComponent* camera = CameraComponent::Main();
  if (!camera) return true;
  const float distance = glm::distance(camera->GetNode().Position(), GetNode().Position());
  const std::uint32_t every = static_cast<std::uint32_t>(desc->FramesPerPose(distance));
  return every <= 1 || (framesRun + phase) % every == 0;
}

void AnimatorComponent::EveryFrame() {
  if (animator.Layers().empty()) return;
  animator.Update(Time::Delta());
  ++framesRun;
  if (!PoseDueThisFrame()) return;
  WritePose();
}

void AnimatorComponent::WritePose() {
  // A moving pose is sampled into one buffer every animator shares, warm in the cache, rather
  // than into a block of each animator's own that a crowd would fetch frame after frame; a pose
  // held at the end of one-shot clips is kept here, sampled once.
  thread_local std::vector<LocalPose> moving;
  const bool settled = animator.Settled();
  if (settled && !poseSettled) animator.SampleSlots(held);
  if (!settled) animator.SampleSlots(moving);
  poseSettled = settled;
  const std::vector<LocalPose>& pose = settled ? held : moving;
  const std::vector<std::string>& paths = animator.Paths();
  targets.resize(paths.size());
  // No node freed since the targets were read: they are the nodes read then (a target not found
  // is looked for again below). Otherwise every handle is read again.
  const std::uint64_t gone = Node::NodesGone();
  if (targetsReadAt != gone || targetNodes.size() != targets.size()) {
    targetNodes.resize(targets.size());
    for (std::size_t i = 0; i < targets.size(); ++i) targetNodes[i] = targets[i].Get();
    targetsReadAt = gone;
  }
  // Their local transforms are what the writes below read and write.
  for (Node* node : targetNodes)
    if (node) node->PrefetchTransform();
  for (std::size_t i = 0; i < paths.size(); ++i) {
    const LocalPose& p = pose[i];
    if (!p.position && !p.rotation && !p.scale) continue;
    Node* node = targetNodes[i];
    if (node == nullptr) {
      Handle<Node>& target = targets[i];
      if (!target) target = paths[i].empty() ? &GetNode() : GetNode().Find(paths[i]);
      node = targetNodes[i] = target.Get();
    }
    if (node == nullptr) continue;
    // Writing what the node holds already would only mark it moved.
    if (p.position && node->LocalPosition() != *p.position) node->SetLocalPosition(*p.position);
    if (p.rotation) {
      const glm::quat q = glm::normalize(*p.rotation);
      if (node->LocalRotation() != q) node->SetLocalRotation(q);
    }
    if (p.scale && node->LocalScale() != *p.scale) node->SetLocalScale(*p.scale);
  }
}

}  // namespace rr
