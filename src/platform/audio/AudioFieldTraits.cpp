/*
 * Converts clip and mixer group fields to and from their names in JSON. Both Write functions
 * change the field only once the input has been accepted, so a rejected value leaves the old one
 * in place.
 */
#include "platform/audio/AudioFieldTraits.h"

namespace rr {

void FieldTraits<AudioClipPtr>::Read(const AudioClipPtr& c, JsonOut out) {
  if (c) out.String(c->name);
  else out.Null();
}

std::string FieldTraits<AudioClipPtr>::Write(AudioClipPtr& c, JsonIn j, LoadContext&, const std::string&) {
  if (j.IsNull()) {
    c.reset();
    return "";
  }
  if (!j.IsString()) return "expected an audio clip name (a string such as \"click\") or null";
  std::string error;
  // Find is used rather than Get because it logs nothing and hands the error back for the caller
  // to report.
  AudioClipPtr found = AudioClips::Find(j.String(), &error);
  if (!found) return error;
  c = std::move(found);
  return "";
}

void FieldTraits<MixerGroup>::Read(MixerGroup g, JsonOut out) { out.String(std::string(Mixer::GroupName(g))); }

std::string FieldTraits<MixerGroup>::Write(MixerGroup& g, JsonIn j, LoadContext&, const std::string&) {
  // A non-string is treated like an unknown name, so both share one message.
  auto found = j.IsString() ? Mixer::GroupByName(j.String()) : std::nullopt;
  if (!found) return "expected a mixer group: \"master\", \"music\" or \"effects\" (also \"sfx\"), got " + j.Dump();
  g = *found;
  return "";
}

// These match the header's extern template declarations, which stop other files from instantiating
// the same code.
template struct FieldOpsFor<AudioClipPtr>;
template struct FieldOpsFor<std::vector<AudioClipPtr>>;
template struct FieldOpsFor<MixerGroup>;

}  // namespace rr
