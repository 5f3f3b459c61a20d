#pragma once
// Keyframed local transforms of descendant nodes, named by path from the animated node ("" is the
// node itself, "Body/LeftArm" a grandchild). Sampling gives each path's local position, rotation
// and scale, with no nodes involved; a component applies the result to nodes.
//
// Clip JSON (inside an animator file's "clips" object, see Animator.h):
//   {"length": 1.0, "loop": true,
//    "tracks": [{"path": "Body/LeftArm",
//                "position": [[t, x, y, z], ...],
//                "rotation": [[t, x, y, z], ...],   Euler degrees, the node's own convention
//                "scale":    [[t, x, y, z], ...]}]}
// Each channel is optional; keys are in increasing time; between keys values are interpolated
// (rotations along the shorter arc); before the first and after the last key they hold.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

namespace rr {

/// A vector value at a time.
struct VecKey {
  float time = 0.0f;       ///< seconds into the clip
  glm::vec3 value{0.0f};   ///< position or scale
};

/// A rotation at a time.
struct QuatKey {
  float time = 0.0f;                           ///< seconds into the clip
  glm::quat value{1.0f, 0.0f, 0.0f, 0.0f};     ///< local rotation
};

/// The keys of one node path.
struct AnimationTrack {
  std::string path;                 ///< node path below the animated node; "" for itself
  std::vector<VecKey> position;     ///< local position keys
  std::vector<QuatKey> rotation;    ///< local rotation keys
  std::vector<VecKey> scale;        ///< local scale keys
};

/// A clip: tracks over a length of time.
struct AnimationClip {
  std::string name;                    ///< as authored
  float length = 1.0f;                 ///< seconds
  bool loop = true;                    ///< wraps around; otherwise holds the last pose
  std::vector<AnimationTrack> tracks;  ///< one per animated path
};

/// What a pose says about one node; channels no clip animates stay empty.
struct LocalPose {
  std::optional<glm::vec3> position;  ///< local position
  std::optional<glm::quat> rotation;  ///< local rotation
  std::optional<glm::vec3> scale;     ///< local scale
};

/// Local poses by node path.
using AnimationPose = std::map<std::string, LocalPose>;

/// Samples the clip at a time in seconds (wrapped when looping, clamped otherwise).
AnimationPose SampleClip(const AnimationClip& clip, float time);
/// The clip's own time for a time in seconds: wrapped when looping, clamped otherwise.
float ClipTime(const AnimationClip& clip, float time);
/// One track at a clip time (from ClipTime): every channel set, empty where it has no keys.
LocalPose SampleTrack(const AnimationTrack& track, float clipTime);
/// Blends two poses: weight 0 gives a, 1 gives b; a channel only one side has is taken from it.
AnimationPose BlendPoses(const AnimationPose& a, const AnimationPose& b, float weight);
/// BlendPoses for one path: blends b's channels into `a` (weight 0 keeps a, 1 gives b).
void BlendPose(LocalPose& a, const LocalPose& b, float weight);

/// Reads a clip from its JSON object; on bad input returns null and sets error to
/// "<pointer>: <what was expected>" (the caller adds the file name).
std::shared_ptr<const AnimationClip> ParseClip(const nlohmann::json& json, const std::string& name,
                                               const std::string& pointer, std::string* error);

}  // namespace rr
