#pragma once
// How audio values are authored in content: a clip by its resource name ("click", or null for
// none) and a mixer group by name ("master", "music", "effects" or "sfx").
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/Mixer.h"
#include "platform/engine/FieldTraits.h"
#include "platform/engine/TypeBuilder.h"

namespace rr {

/// Clip fields: the resource name, loaded through AudioClips when the field is assigned.
template <>
struct FieldTraits<AudioClipPtr> {
  static const char* Name() { return "audio clip name"; }
  static void Read(const AudioClipPtr& c, JsonOut out);
  static std::string Write(AudioClipPtr& c, JsonIn j, LoadContext&, const std::string&);
  static void Copy(const AudioClipPtr& s, AudioClipPtr& d, const CloneMap&) { d = s; }
};

/// Mixer group fields: the group's name.
template <>
struct FieldTraits<MixerGroup> {
  static const char* Name() { return "mixer group"; }
  static void Read(MixerGroup g, JsonOut out);
  static std::string Write(MixerGroup& g, JsonIn j, LoadContext&, const std::string&);
  static void Copy(MixerGroup s, MixerGroup& d, const CloneMap&) { d = s; }
};

// Compiled once, in AudioFieldTraits.cpp.
extern template struct FieldOpsFor<AudioClipPtr>;
extern template struct FieldOpsFor<std::vector<AudioClipPtr>>;
extern template struct FieldOpsFor<MixerGroup>;

}  // namespace rr
