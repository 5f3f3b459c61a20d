#pragma once
// Plays named animation states on the node and its descendants. Authored field: controller, the
// animator file's name (content/animations/NAME.animator.json). Every frame, while enabled, it
// advances in game time and writes the sampled local transforms to the nodes the clips name by
// path ("" is its own node). Named operations: PlayState (a state name), PlayCurrent.
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/TypeBuilder.h"
#include "platform/render/Animator.h"

#include <vector>

namespace rr {

/// An animator on a node.
class AnimatorComponent : public Component {
  RR_TYPE(AnimatorComponent)

 public:
  std::string controller;  ///< animator file name; "" plays nothing

  /// Cross-fades to the named state on every layer that has it; an unknown name logs the states.
  void PlayState(std::string name);
  /// Plays state 0 on every layer, from the current state's start (restarts what plays).
  void PlayCurrent();
  /// The running animator (empty before creation or without a controller).
  const Animator& GetAnimator() const { return animator; }

  void Created() override;
  void EveryFrame() override;

 private:
  Animator animator;
  std::vector<Handle<Node>> targets;  // by the animator's slot, found on first use
  std::vector<LocalPose> pose;        // this frame's sample, kept to reuse its storage
};

}  // namespace rr
