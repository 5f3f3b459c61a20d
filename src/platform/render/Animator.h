#pragma once
// Named animation states in layers, each state playing a clip; playing a state cross-fades to it
// from what was playing. Headless: it outputs a AnimationPose (node path -> local transform) and knows
// nothing of nodes. Later layers override earlier ones on the paths they animate.
//
// Animator file (content/animations/NAME.animator.json):
//   {"format": 1, "crossFade": 0.2,
//    "clips": {"Walk": {clip, see AnimationClip.h}, ...},
//    "layers": [{"name": "Base", "default": "Walking",
//                "states": [{"name": "Walking", "clip": "Walk", "speed": 1.0, "speedParameter": "walkSpeed"},
//                           {"name": "Hit", "clip": "Hit", "next": "Walking"}]}],
//    "farPoses": [{"beyond": 30, "everyFrames": 2}, {"beyond": 60, "everyFrames": 4}]}
// "speedParameter" (optional) names a float parameter of the animator (SetFloat, 1 until set) that
// multiplies the state's "speed": a walk clip keeps pace with however fast its owner moves.
// "next" names the state that follows when a clip that does not loop has played to its end.
// "farPoses" (optional) lets an animator farther than `beyond` metres from the main camera write
// its pose only every `everyFrames` frames (steps in increasing distance); its clock and states
// still advance every frame. Without it every frame writes the pose.
#include "platform/engine/InlineVector.h"
#include "platform/render/AnimationClip.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace rr {

/// One named state.
struct AnimatorState {
  std::string name;                              ///< what PlayState names
  std::shared_ptr<const AnimationClip> clip;     ///< what it plays
  float speed = 1.0f;                            ///< playback rate
  std::string speedParameter;                    ///< float parameter multiplying `speed`; "" none
  int speedParameterIndex = -1;                  ///< `speedParameter` in the description's `parameters`
  std::string next;                              ///< state after a finished one-shot clip; "" holds
  int nextIndex = -1;                            ///< `next` as an index in its layer; -1 holds
  std::vector<std::size_t> slots;                ///< per clip track: its path's slot (Paths())
};

/// One authored layer: its states.
struct AnimatorLayer {
  std::string name;                    ///< as authored
  std::vector<AnimatorState> states;   ///< in authored order
  int defaultState = 0;                ///< index played at the start
};

/// What one layer of a playing animator is playing (the states stay in the description).
struct AnimatorLayerPlay {
  int current = -1;                    ///< index playing; -1 before Start
  float time = 0.0f;                   ///< seconds into the current state
  int previous = -1;                   ///< index fading out, -1 when no fade runs
  float previousTime = 0.0f;           ///< seconds into the state fading out
  float fade = 0.0f;                   ///< seconds the running fade takes
  float fadeElapsed = 0.0f;            ///< seconds of it gone
};

/// One step of "farPoses": beyond this distance the pose is written every `everyFrames` frames.
struct FarPoseStep {
  float beyond = 0.0f;   ///< metres from the main camera
  int everyFrames = 1;   ///< frames per written pose
};

/// The authored description of an animator, shared by every animator made from it (never
/// copied per animator: a crowd shares one).
struct AnimatorDescription {
  float crossFade = 0.2f;                    ///< default fade in seconds
  std::vector<AnimatorLayer> layers;         ///< states and defaults
  std::vector<std::string> paths;            ///< every node path the clips animate, in slot order
  std::vector<FarPoseStep> farPoses;         ///< in increasing distance; empty: every frame
  std::vector<std::string> parameters;       ///< float parameters the states' speedParameter name
  /// Frames per written pose at this distance from the main camera (1 when near or unset).
  int FramesPerPose(float distance) const;
};

/// Fills `paths`, `parameters` and every state's `slots`, `nextIndex` and `speedParameterIndex` from the layers (the parser does it;
/// a description built in code calls it once before animators are made from it).
void IndexAnimatorDescription(AnimatorDescription& description);

/// Reads an animator file's JSON text; null with "<file>: <pointer>: <expected>" in error.
std::shared_ptr<const AnimatorDescription> ParseAnimatorJson(const std::string& text, const std::string& fileName,
                                                             std::string* error);
/// Reads an animator file; null with the reason in error.
std::shared_ptr<const AnimatorDescription> LoadAnimatorFile(const std::string& path, std::string* error);

/// A playing animator.
class Animator {
 public:
  Animator() = default;
  /// An animator of the description's layers and states, each layer in its default state; it
  /// keeps the description alive.
  explicit Animator(std::shared_ptr<const AnimatorDescription> description);

  /// Cross-fades to the named state on every layer that has it (layer -1) or on one layer;
  /// fade below 0 takes the default. Playing the state already current keeps it going. False and
  /// an error line naming the states when no layer has it.
  bool PlayState(const std::string& name, int layer = -1, float fade = -1.0f);
  /// Sets a float parameter (every one starts at 1); false and an error line naming the
  /// parameters when none has that name, or when the value is not a finite number of 0 or more.
  bool SetFloat(const std::string& name, float value);
  /// A float parameter's value; 1 when there is none of that name.
  float GetFloat(const std::string& name) const;
  /// Restarts the current state of every layer from its beginning.
  void PlayCurrent();
  /// Advances by dt seconds.
  void Update(float dt);
  /// The blended pose of every layer.
  AnimationPose Sample() const;
  /// Every node path the states' clips animate, in slot order.
  const std::vector<std::string>& Paths() const;
  /// The description it plays (null for an empty animator).
  const AnimatorDescription* Description() const { return description_.get(); }
  /// True when sampling again would give the pose of the last sample: every layer holds the end
  /// of a clip that does not loop (or plays none) and no fade runs.
  bool Settled() const;
  /// Sample by slot, into the caller's buffer (out[i] for Paths()[i]; empty where nothing
  /// plays): no map and, once the buffers have grown, no allocation, for every frame.
  void SampleSlots(std::vector<LocalPose>& out) const;

  /// What each layer plays.
  std::span<const AnimatorLayerPlay> Layers() const { return layers_.Span(); }
  /// Name of the state playing on a layer, "" if none.
  std::string CurrentState(int layer = 0) const;
  /// True while a layer fades between two states.
  bool InTransition(int layer = 0) const;
  /// Default fade in seconds.
  float CrossFade() const { return description_ ? description_->crossFade : 0.2f; }

 private:
  void SampleState(std::size_t layer, int state, float time, std::vector<LocalPose>& out) const;
  float Rate(std::size_t layer, int state) const;
  int ParameterIndex(const std::string& name) const;
  const AnimatorState& State(std::size_t layer, int state) const {
    return description_->layers[layer].states[static_cast<std::size_t>(state)];
  }
  std::shared_ptr<const AnimatorDescription> description_;
  // Held in the animator, as a crowd's animators all advance every frame.
  InlineVector<AnimatorLayerPlay, 2> layers_;
  InlineVector<float, 4> parameters_;  // by the description's `parameters`
};

}  // namespace rr
