/*
 * Turns resource names into shared clips and remembers the results in one process-wide map. A
 * lookup that misses the map goes to LoadAudioClip, which prefers a recipe over a wav file.
 * Recipes pass through an optional disk cache whose file names carry a hash of the recipe text, so
 * an edited recipe leads to a different file. Get also remembers failures, while Find tries them
 * again.
 */
#include "platform/audio/AudioClips.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <system_error>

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
  std::filesystem::path cache;  // empty: synthesise every run
  std::map<std::string, AudioClipPtr, std::less<>> clips;  // null entries: failed, already reported
};

Library& Lib() {
  static Library lib;
  return lib;
}

// Bump when the synthesiser's output for the same recipe changes, so old cached samples go unread.
constexpr std::uint64_t kSynthVersion = 1;

std::uint64_t Fnv1a(std::string_view text) {
  std::uint64_t h = 1469598103934665603ull ^ kSynthVersion;
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  return h;
}

std::filesystem::path CacheFile(const std::filesystem::path& cache, const std::string& name, std::string_view recipe) {
  // Sixteen hex digits plus the terminator.
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(Fnv1a(recipe)));
  return cache / (name + "-" + hash + ".f32");
}

// The file is bare floats with no header, so the name comes from the caller and the sample rate
// stays at the AudioClip default. Null means the caller must synthesise.
AudioClipPtr ReadCached(const std::filesystem::path& file, const std::string& name) {
  std::error_code ec;
  auto bytes = std::filesystem::file_size(file, ec);
  // A size that is not a whole number of floats, such as 4097 bytes, marks a damaged file.
  if (ec || bytes == 0 || bytes % sizeof(float) != 0) return nullptr;
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->samples.resize(bytes / sizeof(float));
  std::ifstream in(file, std::ios::binary);
  if (!in.read(reinterpret_cast<char*>(clip->samples.data()), static_cast<std::streamsize>(bytes))) return nullptr;
  return clip;
}

void WriteCached(const std::filesystem::path& file, const AudioClip& clip) {
  // Written aside and renamed, so a reader never sees half a file; a cache that cannot be written
  // only means synthesising again next run.
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  std::filesystem::path part = file;
  part += ".part";
  {
    // The enclosing block closes the stream, flushing its buffer, before the file is renamed.
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    if (!out.write(reinterpret_cast<const char*>(clip.samples.data()),
                   static_cast<std::streamsize>(clip.samples.size() * sizeof(float))))
      return;
  }
  std::filesystem::rename(part, file, ec);
  if (ec) std::filesystem::remove(part, ec);
}

AudioClipResult SynthesizeCached(const std::string& text, const std::string& name, const std::string& source) {
  const std::filesystem::path& cache = Lib().cache;
  if (cache.empty()) return SynthesizeClipFromText(text, name, source);
  std::filesystem::path file = CacheFile(cache, name, text);
  if (AudioClipPtr clip = ReadCached(file, name)) return {clip, ""};
  AudioClipResult r = SynthesizeClipFromText(text, name, source);
  // Other sample rates are not cached because the file could not record them, and ReadCached
  // rejects an empty file anyway.
  if (r.clip && r.clip->sampleRate == kAudioSampleRate && !r.clip->samples.empty()) WriteCached(file, *r.clip);
  return r;
}

}  // namespace

AudioClipResult LoadAudioClip(const std::filesystem::path& contentDir, std::string_view name) {
  std::string n(name);
  // The name is checked before any path is built from it.
  if (!IsResourceName(name)) return {nullptr, ResourceNameError("Audio clip", name)};
  std::filesystem::path recipe = contentDir / "audio" / (n + ".json");
  std::filesystem::path wav = contentDir / "audio" / (n + ".wav");
  // Once a recipe exists its result is final: if it cannot be read or synthesised, the error is
  // returned and the wav file is not tried.
  if (std::filesystem::exists(recipe)) {
    std::string why;
    std::optional<std::string> text = ReadTextFile(recipe.string(), &why);
    if (!text) return {nullptr, why};
    return SynthesizeCached(*text, n, recipe.string());
  }
  if (std::filesystem::exists(wav)) return LoadWavClip(wav, n);
  return {nullptr, "Audio clip \"" + n + "\" not found: looked for " + recipe.string() + " and " + wav.string()};
}

void AudioClips::SetContentDirectory(const std::filesystem::path& dir) {
  Lib().dir = dir;
  // This also drops clips registered through Add, which must be added again afterwards.
  Lib().clips.clear();
}

const std::filesystem::path& AudioClips::ContentDirectory() { return Lib().dir; }

// Clips already in the map stay; the new folder matters only for later loads.
void AudioClips::SetCacheDirectory(const std::filesystem::path& dir) { Lib().cache = dir; }

AudioClipPtr AudioClips::Get(std::string_view name) {
  Library& lib = Lib();
  // A hit may be a null entry from an earlier failure, which is returned without a second report.
  if (auto it = lib.clips.find(name); it != lib.clips.end()) return it->second;
  AudioClipResult r = LoadAudioClip(lib.dir, name);
  if (!r) ContentErrors::Report(r.error);
  // Stored even when null, so a missing clip costs one disk lookup and one report.
  lib.clips.emplace(std::string(name), r.clip);
  return r.clip;
}

AudioClipPtr AudioClips::Find(std::string_view name, std::string* error) {
  Library& lib = Lib();
  // Null entries are passed over, so a clip that failed in Get is loaded afresh here.
  if (auto it = lib.clips.find(name); it != lib.clips.end() && it->second) return it->second;
  AudioClipResult r = LoadAudioClip(lib.dir, name);
  if (!r) {
    if (error) *error = r.error;
    return nullptr;
  }
  // Assignment replaces a null entry left by Get, where emplace would keep it; later Get calls
  // then find the clip.
  lib.clips[std::string(name)] = r.clip;
  return r.clip;
}

void AudioClips::Add(AudioClipPtr clip) {
  if (!clip) return;
  // The name is read as the key before the pointer is moved into the map.
  Lib().clips[clip->name] = std::move(clip);
}

void AudioClips::Clear() { Lib().clips.clear(); }

}  // namespace rr
