#pragma once
// Plays named animation states on the node and its descendants. Authored field: controller, the
// animator file's name (content/animations/NAME.animator.json). Every frame, while enabled, it
// advances in game time and writes the sampled local transforms to the nodes the clips name by
// path ("" is its own node). Named operations: PlayState (a state name), PlayCurrent.
//
// Cost in a crowd: a channel whose node already holds the sampled value is not written again; a
// pose that cannot change (every layer holds the end of a one-shot clip) is not sampled again;
// and an animator far from the main camera writes its pose only every few frames, as its
// animator file's "farPoses" say, at a frame of its own so a crowd spreads over the frames. Its
// clock and states advance every frame all the same, so state changes fall on the same frames.
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/SlabPool.h"
#include "platform/engine/TypeBuilder.h"
#include "platform/render/Animator.h"

#include <cstdint>
#include <vector>

namespace rr {

/// An animator on a node.
class AnimatorComponent : public Component {
  RR_TYPE(AnimatorComponent)

 public:
  std::string controller;  ///< animator file name; "" plays nothing

  /// Cross-fades to the named state on every layer that has it; an unknown name logs the states.
  void PlayState(std::string name);
  /// Sets one of the animator's float parameters (see Animator::SetFloat); a bad name or value logs why.
  void SetFloat(const std::string& name, float value);
  /// Plays state 0 on every layer, from the current state's start (restarts what plays).
  void PlayCurrent();
  /// The running animator (empty before creation or without a controller).
  const Animator& GetAnimator() const { return animator; }
  /// True if this frame's EveryFrame writes the pose (far animators skip frames, see the top).
  bool PoseDueThisFrame() const;

  void Created() override;
  void EveryFrame() override;

 private:
  void WritePose();
  Animator animator;
  // By the animator's slot, found on first use; from the short-list pools, so a crowd's lie in
  // the order its animators first wrote, where the pass over them takes them.
  std::vector<Handle<Node>, ShortListAllocator<Handle<Node>>> targets;
  // The targets as read through their handles while Node::NodesGone() was `targetsReadAt`: while
  // it still is, they are the same nodes, and a frame's writes need not read the handles.
  std::vector<Node*, ShortListAllocator<Node*>> targetNodes;
  std::uint64_t targetsReadAt = ~0ull;
  std::vector<LocalPose> held;        // the pose held at the end of one-shot clips
  std::uint32_t phase = 0;            // which of every few frames a far animator writes on
  std::uint32_t framesRun = 0;        // EveryFrame calls so far
  bool poseSettled = false;           // `held` was sampled while the animator was Settled
};

}  // namespace rr
