#include "platform/audio/AudioClips.h"

#include <fstream>
#include <map>
#include <sstream>

#include "platform/audio/AudioSynth.h"
#include "platform/audio/AudioWav.h"
#include "platform/engine/Log.h"

namespace rr {
namespace {

/// A resource name stays inside the audio folder: relative, no "..", no empty parts.
bool IsSafeName(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.back() == '/' || name.find('\\') != std::string_view::npos) return false;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    std::string_view part = name.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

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
  if (!IsSafeName(name)) {
    return {nullptr, "Audio clip name \"" + n + "\" is not a resource name: use a relative name such as "
                     "\"click\" or \"music/garage\" without \"..\""};
  }
  std::filesystem::path recipe = contentDir / "audio" / (n + ".json");
  std::filesystem::path wav = contentDir / "audio" / (n + ".wav");
  if (std::filesystem::exists(recipe)) {
    std::ifstream in(recipe, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) return {nullptr, recipe.string() + ": cannot read the file"};
    return SynthesizeClipFromText(text.str(), n, recipe.string());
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
  if (!r) Log::Error(r.error);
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
