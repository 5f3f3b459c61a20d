/*
 * Reads animator files into a shared, indexed description and plays it. ParseAnimatorJson resolves
 * names while it reads, then IndexAnimatorDescription turns node paths, parameters and follow-up
 * states into indices, so playing needs no name lookups per frame. An Animator holds only clocks,
 * fades and parameter values, kept in step by index with the description's layers and parameters.
 * PlayState and Update change what a layer plays through Enter, and SampleSlots reads the result
 * without advancing anything. A description must be indexed before an Animator is made from it and
 * must not change its layout afterwards.
 */
#include "platform/render/Animator.h"

#include "platform/engine/Log.h"
#include "platform/engine/TextFile.h"

#include "platform/engine/Json.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

namespace rr {
namespace {

// Returns the first match, so of two states with the same name in a layer the second cannot be
// reached by name.
int FindState(const AnimatorLayer& layer, const std::string& name) {
  for (std::size_t i = 0; i < layer.states.size(); ++i)
    if (layer.states[i].name == name) return static_cast<int>(i);
  return -1;
}

// Starts a state at time 0. With a fade, the state that was current moves to the previous slot
// with its clock, so it keeps moving while it fades out. There is one such slot: entering a state
// during a fade drops the one that was already fading out.
void Enter(AnimatorLayerPlay& layer, int state, float fade) {
  if (fade > 0.0f && layer.current >= 0) {
    layer.previous = layer.current;
    layer.previousTime = layer.time;
    layer.fade = fade;
    layer.fadeElapsed = 0.0f;
  } else {
    // A cut also ends a running fade; otherwise the old outgoing state would still be mixed into
    // the new one.
    layer.previous = -1;
  }
  layer.current = state;
  layer.time = 0.0f;
}

}  // namespace

std::shared_ptr<const AnimatorDescription> ParseAnimatorJson(const std::string& text, const std::string& fileName,
                                                             std::string* error) {
  auto fail = [&](const std::string& pointer, const std::string& what) -> std::shared_ptr<const AnimatorDescription> {
    if (error != nullptr) *error = fileName + ": " + pointer + ": " + what;
    return nullptr;
  };
  // With exceptions turned off, a syntax error comes back as a discarded value, which is checked
  // next.
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded()) return fail("", "not valid JSON");
  if (!doc.is_object()) return fail("", "expected an object with \"clips\" and \"layers\"");
  if (!doc.contains("format") || doc["format"] != 1) return fail("/format", "expected format 1");
  auto desc = std::make_shared<AnimatorDescription>();
  if (doc.contains("crossFade")) {
    if (!doc["crossFade"].is_number() || doc["crossFade"].get<float>() < 0.0f)
      return fail("/crossFade", "expected seconds, 0 or more");
    desc->crossFade = doc["crossFade"].get<float>();
  }
  // Clips are read before the layers because each state looks its clip up here by name. The states
  // then share ownership of it, so a clip no state uses is freed when parsing ends.
  std::map<std::string, std::shared_ptr<const AnimationClip>> clips;
  if (doc.contains("clips")) {
    if (!doc["clips"].is_object()) return fail("/clips", "expected an object of clips by name");
    for (const auto& [name, value] : doc["clips"].items()) {
      std::string clipError;
      // ParseClip's message already carries the JSON pointer, so only the file name is put in
      // front of it.
      auto clip = ParseClip(value, name, "/clips/" + name, &clipError);
      if (!clip) {
        if (error != nullptr) *error = fileName + ": " + clipError;
        return nullptr;
      }
      clips[name] = clip;
    }
  }
  if (!doc.contains("layers") || !doc["layers"].is_array() || doc["layers"].empty())
    return fail("/layers", "expected an array of at least one layer");
  const nlohmann::json& layers = doc["layers"];
  for (std::size_t l = 0; l < layers.size(); ++l) {
    std::string at = "/layers/" + std::to_string(l);
    const nlohmann::json& lj = layers[l];
    if (!lj.is_object() || !lj.contains("states") || !lj["states"].is_array() || lj["states"].empty())
      return fail(at + "/states", "expected an array of at least one state");
    AnimatorLayer layer;
    // The type is checked first because value() throws when the field exists but is not a string.
    if (lj.contains("name") && !lj["name"].is_string()) return fail(at + "/name", "expected the layer's name");
    layer.name = lj.value("name", "Layer " + std::to_string(l));
    const nlohmann::json& states = lj["states"];
    for (std::size_t s = 0; s < states.size(); ++s) {
      std::string sat = at + "/states/" + std::to_string(s);
      const nlohmann::json& sj = states[s];
      if (!sj.is_object() || !sj.contains("name") || !sj["name"].is_string())
        return fail(sat + "/name", "expected the state's name as a string");
      AnimatorState state;
      state.name = sj["name"].get<std::string>();
      // A state without a clip is allowed: it animates nothing, which lets the layers below show
      // through.
      if (sj.contains("clip")) {
        if (!sj["clip"].is_string()) return fail(sat + "/clip", "expected a clip name");
        auto it = clips.find(sj["clip"].get<std::string>());
        if (it == clips.end()) return fail(sat + "/clip", "no clip \"" + sj["clip"].get<std::string>() + "\" in \"clips\"");
        state.clip = it->second;
      }
      // Zero and negative speeds are accepted. A looping clip with a negative speed plays
      // backwards, since ClipTime wraps negative times.
      if (sj.contains("speed")) {
        if (!sj["speed"].is_number()) return fail(sat + "/speed", "expected a number");
        state.speed = sj["speed"].get<float>();
      }
      if (sj.contains("speedParameter")) {
        if (!sj["speedParameter"].is_string() || sj["speedParameter"].get<std::string>().empty())
          return fail(sat + "/speedParameter",
                      "expected the name of a float parameter that multiplies the state's speed, e.g. \"walkSpeed\"");
        state.speedParameter = sj["speedParameter"].get<std::string>();
      }
      if (sj.contains("next")) {
        if (!sj["next"].is_string()) return fail(sat + "/next", "expected a state name");
        state.next = sj["next"].get<std::string>();
      }
      layer.states.push_back(std::move(state));
    }
    // Checked only once all the layer's states are read, so that "next" can name a state listed
    // further down.
    for (std::size_t s = 0; s < layer.states.size(); ++s) {
      const std::string& next = layer.states[s].next;
      if (!next.empty() && FindState(layer, next) < 0)
        return fail(at + "/states/" + std::to_string(s) + "/next", "no state \"" + next + "\" in this layer");
    }
    if (lj.contains("default")) {
      int d = lj["default"].is_string() ? FindState(layer, lj["default"].get<std::string>()) : -1;
      if (d < 0) return fail(at + "/default", "expected the name of one of this layer's states");
      layer.defaultState = d;
    }
    desc->layers.push_back(std::move(layer));
  }
  if (doc.contains("farPoses")) {
    const nlohmann::json& steps = doc["farPoses"];
    if (!steps.is_array()) return fail("/farPoses", "expected an array of {\"beyond\": metres, \"everyFrames\": frames}");
    for (std::size_t i = 0; i < steps.size(); ++i) {
      std::string at = "/farPoses/" + std::to_string(i);
      const nlohmann::json& sj = steps[i];
      // The first step is compared with 0 metres and 1 frame. After {30, 2} and {60, 4}, a step
      // {90, 3} fails because 3 is below 4, while {90, 4} passes.
      const float lastBeyond = desc->farPoses.empty() ? 0.0f : desc->farPoses.back().beyond;
      const int lastEvery = desc->farPoses.empty() ? 1 : desc->farPoses.back().everyFrames;
      if (!sj.is_object() || !sj.contains("beyond") || !sj["beyond"].is_number() ||
          !(sj["beyond"].get<float>() > lastBeyond))
        return fail(at + "/beyond", "expected metres from the camera, above 0 and above the step before");
      // A value written as 2.0 is refused too, as the JSON library stores it as a floating-point
      // number.
      if (!sj.contains("everyFrames") || !sj["everyFrames"].is_number_integer() ||
          sj["everyFrames"].get<int>() < lastEvery || sj["everyFrames"].get<int>() > 60)
        return fail(at + "/everyFrames", "expected a whole number of frames, 1 to 60, not below the step before");
      for (const auto& [key, value] : sj.items())
        if (key != "beyond" && key != "everyFrames")
          return fail(at + "/" + key, "unknown field of a far-pose step (fields: beyond, everyFrames)");
      desc->farPoses.push_back({sj["beyond"].get<float>(), sj["everyFrames"].get<int>()});
    }
  }
  IndexAnimatorDescription(*desc);
  return desc;
}

// Gives each distinct path and parameter an index in order of first use, shared across all layers.
// Two clips with tracks "", "Body" and "Body", "Head" give the paths "", "Body", "Head" and the
// slots 0, 1 and 1, 2. Old results are cleared first, so it can be run again on the same
// description.
void IndexAnimatorDescription(AnimatorDescription& description) {
  description.paths.clear();
  description.parameters.clear();
  for (AnimatorLayer& layer : description.layers) {
    for (AnimatorState& state : layer.states) {
      state.nextIndex = state.next.empty() ? -1 : FindState(layer, state.next);
      state.speedParameterIndex = -1;
      if (!state.speedParameter.empty()) {
        auto& names = description.parameters;
        auto at = std::find(names.begin(), names.end(), state.speedParameter);
        // When the name is new, the distance to end() is the index it is about to get. It is taken
        // before push_back, which may invalidate the iterator.
        state.speedParameterIndex = static_cast<int>(at - names.begin());
        if (at == names.end()) names.push_back(state.speedParameter);
      }
      state.slots.clear();
      if (!state.clip) continue;
      for (const AnimationTrack& track : state.clip->tracks) {
        auto at = std::find(description.paths.begin(), description.paths.end(), track.path);
        // Slots are added in track order, because SampleState pairs slots[k] with tracks[k].
        state.slots.push_back(static_cast<std::size_t>(at - description.paths.begin()));
        if (at == description.paths.end()) description.paths.push_back(track.path);
      }
    }
  }
}

int AnimatorDescription::FramesPerPose(float distance) const {
  int every = 1;
  // The steps are in increasing distance, so the last match wins: with {30, 2} and {60, 4},
  // distance 70 gives 4, 45 gives 2 and exactly 30 still gives 1.
  for (const FarPoseStep& step : farPoses)
    if (distance > step.beyond) every = step.everyFrames;
  return every;
}

std::shared_ptr<const AnimatorDescription> LoadAnimatorFile(const std::string& path, std::string* error) {
  std::optional<std::string> text = ReadTextFile(path);
  if (!text) {
    if (error != nullptr) *error = path + ": cannot open the animator file";
    return nullptr;
  }
  return ParseAnimatorJson(*text, path, error);
}

Animator::Animator(std::shared_ptr<const AnimatorDescription> description)
    : description_(std::move(description)) {
  // Without a description there are no layers, so the methods that loop over layers do nothing and
  // need no null check of their own.
  if (!description_) return;
  layers_.assign(description_->layers.size(), AnimatorLayerPlay{});
  // Starting at 1 leaves a state's authored speed unchanged until SetFloat is called.
  parameters_.assign(description_->parameters.size(), 1.0f);
  // Each layer must have at least one state, as the default index is used unchecked; the parser
  // refuses layers without states.
  for (std::size_t i = 0; i < layers_.size(); ++i) Enter(layers_[i], description_->layers[i].defaultState, 0.0f);
}

const std::vector<std::string>& Animator::Paths() const {
  static const std::vector<std::string> kNone;
  return description_ ? description_->paths : kNone;
}

bool Animator::PlayState(const std::string& name, int layer, float fade) {
  // Only a negative fade means the default; a fade of 0 is a request for a hard cut.
  if (fade < 0.0f) fade = CrossFade();
  bool found = false;
  for (std::size_t i = 0; i < layers_.size(); ++i) {
    if (layer >= 0 && static_cast<std::size_t>(layer) != i) continue;
    AnimatorLayerPlay& l = layers_[i];
    int state = FindState(description_->layers[i], name);
    if (state < 0) continue;
    found = true;
    // The state already playing counts as found but keeps its clock. A state that is just fading
    // out is not current, so asking for it starts it again from 0.
    if (state != l.current) Enter(l, state, fade);
  }
  if (!found) {
    std::string names;
    if (description_)
      for (const AnimatorLayer& l : description_->layers)
        for (const AnimatorState& s : l.states) names += (names.empty() ? "" : ", ") + s.name;
    Log::Error("Animator has no state \"" + name + "\"" + (layer >= 0 ? " on layer " + std::to_string(layer) : "") +
               "; its states are: " + names);
  }
  return found;
}

int Animator::ParameterIndex(const std::string& name) const {
  if (!description_) return -1;
  const std::vector<std::string>& names = description_->parameters;
  auto at = std::find(names.begin(), names.end(), name);
  return at == names.end() ? -1 : static_cast<int>(at - names.begin());
}

bool Animator::SetFloat(const std::string& name, float value) {
  const int index = ParameterIndex(name);
  if (index < 0) {
    std::string list;
    if (description_)
      for (const std::string& n : description_->parameters) list += (list.empty() ? "" : ", ") + n;
    Log::Error("Animator has no float parameter \"" + name + "\"; its parameters (a state's \"speedParameter\") are: " +
               (list.empty() ? "none" : list));
    return false;
  }
  if (!std::isfinite(value) || value < 0.0f) {
    std::ostringstream shown;
    shown << value;
    Log::Error("Animator parameter \"" + name + "\" set to " + shown.str() +
               "; a speed factor is a finite number of 0 or more");
    return false;
  }
  // Takes effect from the next Update, for every state on any layer that names this parameter.
  parameters_[static_cast<std::size_t>(index)] = value;
  return true;
}

float Animator::GetFloat(const std::string& name) const {
  const int index = ParameterIndex(name);
  return index < 0 ? 1.0f : parameters_[static_cast<std::size_t>(index)];
}

// Clip seconds per second of play for a state: speed 1.5 with its parameter at 2 gives 3. The
// parameter is read on each call, so a change also affects a state that is fading out.
float Animator::Rate(std::size_t layer, int state) const {
  const AnimatorState& s = State(layer, state);
  return s.speedParameterIndex < 0 ? s.speed : s.speed * parameters_[static_cast<std::size_t>(s.speedParameterIndex)];
}

void Animator::PlayCurrent() {
  for (AnimatorLayerPlay& l : layers_) {
    if (l.current < 0) continue;
    l.time = 0.0f;
    // Drops a running fade, so the outgoing state disappears at once instead of mixing with the
    // restarted one.
    l.previous = -1;
  }
}

void Animator::Update(float dt) {
  for (std::size_t i = 0; i < layers_.size(); ++i) {
    AnimatorLayerPlay& l = layers_[i];
    if (l.current < 0) continue;
    const AnimatorState& s = State(i, l.current);
    l.time += dt * Rate(i, l.current);
    // The outgoing clip advances at its own rate, while the fade counts plain dt, so playback
    // speed does not change how long a fade takes.
    if (l.previous >= 0) {
      l.previousTime += dt * Rate(i, l.previous);
      l.fadeElapsed += dt;
      if (l.fadeElapsed >= l.fade) l.previous = -1;
    }
    // Comes after the fade step, so a fade started here begins at 0 on this frame. Time past the
    // end is not carried over: a clip of length 1 at 0.95 with dt 0.1 reaches 1.05, and the next
    // state starts at 0. The finished clip then holds its last pose while it fades, as ClipTime
    // clamps its time.
    if (s.clip && !s.clip->loop && s.nextIndex >= 0 && l.time >= s.clip->length)
      Enter(l, s.nextIndex, description_->crossFade);
  }
}

bool Animator::Settled() const {
  for (std::size_t i = 0; i < layers_.size(); ++i) {
    const AnimatorLayerPlay& l = layers_[i];
    if (l.current < 0) continue;
    // Tested before the clip, because a state without one can still have another state fading out
    // beneath it.
    if (l.previous >= 0) return false;
    const AnimatorState& s = State(i, l.current);
    if (!s.clip) continue;
    // A looping clip counts as moving even when its rate is 0, since a parameter may change at any
    // time.
    if (s.clip->loop || l.time < s.clip->length) return false;
  }
  return true;
}

// Fills the buffer with one state's pose by slot. Every slot is emptied first, as the scratch
// buffers still hold an earlier sample; slots the clip does not animate stay empty.
void Animator::SampleState(std::size_t layer, int state, float time, std::vector<LocalPose>& out) const {
  out.assign(description_->paths.size(), LocalPose{});
  const AnimatorState& s = State(layer, state);
  if (!s.clip) return;
  const float t = ClipTime(*s.clip, time);
  for (std::size_t k = 0; k < s.clip->tracks.size(); ++k) out[s.slots[k]] = SampleTrack(s.clip->tracks[k], t);
}

void Animator::SampleSlots(std::vector<LocalPose>& out) const {
  const std::size_t count = Paths().size();
  out.assign(count, LocalPose{});
  // Scratch shared by every animator (a crowd keeps no copy each); only this call uses it.
  thread_local std::vector<LocalPose> current, previous;
  bool first = true;
  for (std::size_t i = 0; i < layers_.size(); ++i) {
    const AnimatorLayerPlay& l = layers_[i];
    if (l.current < 0) continue;
    // The first layer that plays writes straight into `out`: nothing lies under it to keep.
    if (first && l.previous < 0) {
      SampleState(i, l.current, l.time, out);
      first = false;
      continue;
    }
    first = false;
    SampleState(i, l.current, l.time, current);
    const std::vector<LocalPose>* pose = &current;
    if (l.previous >= 0) {
      SampleState(i, l.previous, l.previousTime, previous);
      // The weight of the incoming state: 0.05 seconds into a 0.2 second fade gives 0.25. Enter
      // only sets a previous state with a fade above 0, and the test keeps the division valid
      // regardless.
      const float w = l.fade > 0.0f ? l.fadeElapsed / l.fade : 1.0f;
      // The mix is written over the scratch copy of the outgoing pose. A channel only one of the
      // two states animates is used in full throughout the fade, so one that only the outgoing
      // state has stays until the fade ends.
      for (std::size_t p = 0; p < count; ++p) BlendPose(previous[p], current[p], w);
      pose = &previous;
    }
    // A later layer overrides the channels it animates.
    for (std::size_t p = 0; p < count; ++p) {
      const LocalPose& from = (*pose)[p];
      LocalPose& o = out[p];
      // Channels are replaced one by one without mixing between layers: an upper layer that sets
      // only an arm's rotation keeps the position given by the layer below.
      if (from.position) o.position = from.position;
      if (from.rotation) o.rotation = from.rotation;
      if (from.scale) o.scale = from.scale;
    }
  }
}

AnimationPose Animator::Sample() const {
  std::vector<LocalPose> slots;
  SampleSlots(slots);
  AnimationPose out;
  const std::vector<std::string>& paths = Paths();
  // Slots that nothing animates at the moment are left out, so a path missing from the map means
  // there is no pose for that node.
  for (std::size_t p = 0; p < paths.size(); ++p)
    if (slots[p].position || slots[p].rotation || slots[p].scale) out[paths[p]] = slots[p];
  return out;
}

std::string Animator::CurrentState(int layer) const {
  // The sign is tested before the cast, which would turn a negative index into a huge one.
  if (layer < 0 || static_cast<std::size_t>(layer) >= layers_.size()) return "";
  const AnimatorLayerPlay& l = layers_[static_cast<std::size_t>(layer)];
  // During a fade this is the incoming state, as Enter makes it current at once.
  return l.current >= 0 ? State(static_cast<std::size_t>(layer), l.current).name : "";
}

bool Animator::InTransition(int layer) const {
  // A previous state is set only while a fade runs; Update clears it once the fade time has
  // passed.
  return layer >= 0 && static_cast<std::size_t>(layer) < layers_.size() &&
         layers_[static_cast<std::size_t>(layer)].previous >= 0;
}

}  // namespace rr
