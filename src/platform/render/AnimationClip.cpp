/*
 * Turns a clip's JSON into checked keyframes and samples them into local poses. ParseClip stops at
 * the first problem it finds, and the key order it enforces is what the binary search in Locate
 * depends on. Sampling first brings the time into the clip with ClipTime, then lets each channel
 * of each track find its pair of keys and interpolate. BlendPose mixes two such results channel by
 * channel, where an empty channel has no say. The functions keep no state between calls.
 */
#include "platform/render/AnimationClip.h"

#include "platform/engine/Node.h"

#include "platform/engine/Json.h"

#include <algorithm>
#include <cmath>

namespace rr {
namespace {

// Finds the last key at or before the time and how far the time lies towards the next key, as a
// fraction. The keys must be sorted and not empty. With keys at 0, 1 and 3, time 1.5 gives index 1
// and fraction 0.25.
template <class Key>
std::pair<std::size_t, float> Locate(const std::vector<Key>& keys, float time) {
  if (time <= keys.front().time) return {0, 0.0f};
  // A fraction of 0 also tells the callers not to read key i + 1, which does not exist after the
  // last key.
  if (time >= keys.back().time) return {keys.size() - 1, 0.0f};
  // The two returns above leave a time strictly between the first and last key, so both i and i +
  // 1 are valid indices.
  auto it = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
  std::size_t i = static_cast<std::size_t>(it - keys.begin()) - 1;
  float span = keys[i + 1].time - keys[i].time;
  return {i, span > 0.0f ? (time - keys[i].time) / span : 0.0f};
}

std::optional<glm::vec3> SampleVec(const std::vector<VecKey>& keys, float time) {
  if (keys.empty()) return std::nullopt;
  auto [i, f] = Locate(keys, time);
  if (f == 0.0f) return keys[i].value;
  return glm::mix(keys[i].value, keys[i + 1].value, f);
}

std::optional<glm::quat> SampleQuat(const std::vector<QuatKey>& keys, float time) {
  if (keys.empty()) return std::nullopt;
  auto [i, f] = Locate(keys, time);
  if (f == 0.0f) return keys[i].value;
  return glm::slerp(keys[i].value, keys[i + 1].value, f);  // glm takes the shorter arc
}

}  // namespace

float ClipTime(const AnimationClip& clip, float time) {
  // fmod by 0 gives NaN. ParseClip refuses a length of 0, but a clip built in code can have one.
  float length = std::max(clip.length, 1e-6f);
  // fmod keeps the sign of the time, hence the second one: with length 2, time -0.5 stays -0.5,
  // then becomes 1.5. A looping clip at exactly its length is back at 0.
  return clip.loop ? std::fmod(std::fmod(time, length) + length, length) : std::clamp(time, 0.0f, length);
}

LocalPose SampleTrack(const AnimationTrack& track, float clipTime) {
  return LocalPose{SampleVec(track.position, clipTime), SampleQuat(track.rotation, clipTime),
                   SampleVec(track.scale, clipTime)};
}

AnimationPose SampleClip(const AnimationClip& clip, float time) {
  const float t = ClipTime(clip, time);
  AnimationPose pose;
  // If two tracks name the same path, the later one replaces the whole pose of the earlier,
  // including channels it has no keys for.
  for (const AnimationTrack& track : clip.tracks) pose[track.path] = SampleTrack(track, t);
  return pose;
}

void BlendPose(LocalPose& a, const LocalPose& b, float weight) {
  weight = std::clamp(weight, 0.0f, 1.0f);
  auto mixVec = [weight](std::optional<glm::vec3>& o, const std::optional<glm::vec3>& v) {
    if (!v) return;
    // A channel that only the other pose has is taken whole at any weight, so it appears at once
    // instead of fading in.
    o = o ? glm::mix(*o, *v, weight) : *v;
  };
  mixVec(a.position, b.position);
  mixVec(a.scale, b.scale);
  if (b.rotation) a.rotation = a.rotation ? glm::slerp(*a.rotation, *b.rotation, weight) : *b.rotation;
}

AnimationPose BlendPoses(const AnimationPose& a, const AnimationPose& b, float weight) {
  AnimationPose out = a;
  // For a path only b has, out[path] creates an empty pose, which BlendPose then fills with b's
  // channels.
  for (const auto& [path, pb] : b) BlendPose(out[path], pb, weight);
  return out;
}

std::shared_ptr<const AnimationClip> ParseClip(const nlohmann::json& json, const std::string& name,
                                               const std::string& pointer, std::string* error) {
  auto fail = [&](const std::string& where, const std::string& what) -> std::shared_ptr<const AnimationClip> {
    if (error != nullptr) *error = pointer + where + ": " + what;
    return nullptr;
  };
  if (!json.is_object()) return fail("", "expected a clip object with \"length\" and \"tracks\"");
  AnimationClip clip;
  clip.name = name;
  for (const auto& [key, value] : json.items()) {
    if (key != "length" && key != "loop" && key != "tracks")
      return fail("/" + key, "unknown field of a clip (fields: length, loop, tracks)");
  }
  if (!json.contains("length") || !json["length"].is_number() || json["length"].get<float>() <= 0.0f)
    return fail("/length", "expected the clip's length in seconds, above 0");
  clip.length = json["length"].get<float>();
  if (json.contains("loop")) {
    if (!json["loop"].is_boolean()) return fail("/loop", "expected true or false");
    clip.loop = json["loop"].get<bool>();
  }
  if (!json.contains("tracks") || !json["tracks"].is_array()) return fail("/tracks", "expected an array of tracks");
  const nlohmann::json& tracks = json["tracks"];
  for (std::size_t i = 0; i < tracks.size(); ++i) {
    const nlohmann::json& t = tracks[i];
    std::string at = "/tracks/" + std::to_string(i);
    if (!t.is_object() || !t.contains("path") || !t["path"].is_string())
      return fail(at + "/path", "expected the node path as a string (\"\" for the animated node)");
    AnimationTrack track;
    track.path = t["path"].get<std::string>();
    for (const char* channel : {"position", "rotation", "scale"}) {
      if (!t.contains(channel)) continue;
      const nlohmann::json& keys = t[channel];
      if (!keys.is_array()) return fail(at + "/" + channel, "expected an array of [time, x, y, z] keys");
      // Declared per channel, so each channel's keys are ordered on their own; the negative start
      // lets a first key at 0 pass.
      float last = -1.0f;
      for (std::size_t k = 0; k < keys.size(); ++k) {
        const nlohmann::json& key = keys[k];
        std::string kat = at + "/" + channel + "/" + std::to_string(k);
        bool ok = key.is_array() && key.size() == 4 &&
                  std::all_of(key.begin(), key.end(), [](const nlohmann::json& v) { return v.is_number(); });
        if (!ok) return fail(kat, "expected [time, x, y, z] with four numbers");
        float time = key[0].get<float>();
        // Equal times pass and make a jump: with keys at 0, 1, 1 and 2, time 1 already gives the
        // second of the pair.
        if (time < last) return fail(kat, "keys must be in increasing time");
        last = time;
        glm::vec3 v(key[1].get<float>(), key[2].get<float>(), key[3].get<float>());
        std::string c = channel;
        if (c == "position") track.position.push_back({time, v});
        else if (c == "scale") track.scale.push_back({time, v});
        else track.rotation.push_back({time, QuatFromEuler(v)});
      }
    }
    clip.tracks.push_back(std::move(track));
  }
  return std::make_shared<const AnimationClip>(std::move(clip));
}

}  // namespace rr
