#pragma once
// How audio values are authored in content: a clip by its resource name ("click", or null for
// none) and a mixer group by name ("master", "music", "effects" or "sfx").
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/Mixer.h"
#include "platform/engine/FieldTraits.h"

namespace rr {

/// Clip fields: the resource name, loaded through AudioClips when the field is assigned.
template <>
struct FieldTraits<AudioClipPtr> {
  static const char* Name() { return "audio clip name"; }
  static nlohmann::json Read(const AudioClipPtr& c) { return c ? nlohmann::json(c->name) : nlohmann::json(nullptr); }
  static std::string Write(AudioClipPtr& c, const nlohmann::json& j, LoadContext&, const std::string&) {
    if (j.is_null()) {
      c.reset();
      return "";
    }
    if (!j.is_string()) return "expected an audio clip name (a string such as \"click\") or null";
    std::string error;
    AudioClipPtr found = AudioClips::Find(j.get<std::string>(), &error);
    if (!found) return error;
    c = std::move(found);
    return "";
  }
  static void Copy(const AudioClipPtr& s, AudioClipPtr& d, const CloneMap&) { d = s; }
};

/// Mixer group fields: the group's name.
template <>
struct FieldTraits<MixerGroup> {
  static const char* Name() { return "mixer group"; }
  static nlohmann::json Read(MixerGroup g) { return std::string(Mixer::GroupName(g)); }
  static std::string Write(MixerGroup& g, const nlohmann::json& j, LoadContext&, const std::string&) {
    auto found = j.is_string() ? Mixer::GroupByName(j.get<std::string>()) : std::nullopt;
    if (!found) return "expected a mixer group: \"master\", \"music\" or \"effects\" (also \"sfx\"), got " + j.dump();
    g = *found;
    return "";
  }
  static void Copy(MixerGroup s, MixerGroup& d, const CloneMap&) { d = s; }
};

}  // namespace rr
