#include "platform/audio/AudioClips.h"

#include <map>

#include "platform/audio/AudioSynth.h"
#include "platform/audio/AudioWav.h"
#include "platform/content/ContentErrors.h"
#include "platform/content/ResourceName.h"
#include "platform/engine/Log.h"
#include "platform/engine/TextFile.h"

namespace rr {
namespace {

struct Library {
  std::filesystem::path dir = std::filesystem::path(RR_SOURCE_DIR) / "content";
  std::map<std::string, AudioClipPtr, std::less<>> clips;  // null entries: failed, already reported
};

Library& Lib() {
  static Library lib;
  return lib;
}

}  // namespace

AudioClipResult LoadAudioClip(const std::filesystem::path& contentDir, std::string_view name) {
  std::string n(name);
  if (!IsResourceName(name)) return {nullptr, ResourceNameError("Audio clip", name)};
  std::filesystem::path recipe = contentDir / "audio" / (n + ".json");
  std::filesystem::path wav = contentDir / "audio" / (n + ".wav");
  if (std::filesystem::exists(recipe)) {
    std::string why;
    std::optional<std::string> text = ReadTextFile(recipe.string(), &why);
    if (!text) return {nullptr, why};
    return SynthesizeClipFromText(*text, n, recipe.string());
  }
  if (std::filesystem::exists(wav)) return LoadWavClip(wav, n);
  return {nullptr, "Audio clip \"" + n + "\" not found: looked for " + recipe.string() + " and " + wav.string()};
}

void AudioClips::SetContentDirectory(const std::filesystem::path& dir) {
  Lib().dir = dir;
  Lib().clips.clear();
}

const std::filesystem::path& AudioClips::ContentDirectory() { return Lib().dir; }

AudioClipPtr AudioClips::Get(std::string_view name) {
  Library& lib = Lib();
  if (auto it = lib.clips.find(name); it != lib.clips.end()) return it->second;
  AudioClipResult r = LoadAudioClip(lib.dir, name);
  if (!r) ContentErrors::Report(r.error);
  lib.clips.emplace(std::string(name), r.clip);
  return r.clip;
}

AudioClipPtr AudioClips::Find(std::string_view name, std::string* error) {
  Library& lib = Lib();
  if (auto it = lib.clips.find(name); it != lib.clips.end() && it->second) return it->second;
  AudioClipResult r = LoadAudioClip(lib.dir, name);
  if (!r) {
    if (error) *error = r.error;
    return nullptr;
  }
  lib.clips[std::string(name)] = r.clip;
  return r.clip;
}

void AudioClips::Add(AudioClipPtr clip) {
  if (!clip) return;
  Lib().clips[clip->name] = std::move(clip);
}

void AudioClips::Clear() { Lib().clips.clear(); }

}  // namespace rr
