/*
 * Runs the loaders over a content directory and gathers their failures in one list.
 * CheckContentDirectory takes the fixed configuration files first, then animators and meshes found
 * by suffix, then audio clips, and finally hands over to Resources::CheckAll. CheckFile reads a
 * text and passes it to a loader; ContentErrorFromLine splits the loader's error line into file,
 * pointer and message. The order matters for the layer names, which are set before the files that
 * may use them are checked.
 */
#include "platform/tools/ContentCheck.h"

#include <algorithm>
#include <filesystem>
#include <functional>

#include "platform/ads/AdNetworkConfig.h"
#include "platform/audio/AudioClips.h"
#include "platform/engine/Layers.h"
#include "platform/engine/TextFile.h"
#include "platform/input/InputConfig.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/render/Animator.h"
#include "platform/render/Mesh.h"
#include "platform/render/QualitySettings.h"

namespace rr {
namespace fs = std::filesystem;

namespace {

// The size test comes first because the subtraction would wrap around for a string shorter than
// the ending.
bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// Files under dir/sub whose names end with `suffix`, relative to dir/sub and sorted.
std::vector<std::string> FilesEndingWith(const fs::path& dir, const std::string& sub, const std::string& suffix) {
  std::vector<std::string> out;
  std::error_code ec;
  fs::path root = dir / sub;
  // The error_code forms make a missing directory an empty result instead of an exception; an
  // error on the way ends the walk with what was found so far.
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    std::string rel = fs::relative(it->path(), root, ec).generic_string();
    if (EndsWith(rel, suffix)) out.push_back(rel);
  }
  // Directory order is unspecified, so sorting keeps the error list in the same order on each run.
  std::sort(out.begin(), out.end());
  return out;
}

// Runs one file's own loader on its text; the loader's one error line becomes a ContentError.
void CheckFile(const std::string& dir, const std::string& rel, std::vector<ContentError>& errors,
               const std::function<bool(const std::string& text, const std::string& name, std::string& error)>& load) {
  std::string error;
  std::optional<std::string> text = ReadTextFile(dir + "/" + rel, &error);
  if (!text) {
    std::error_code ec;
    // An existing file that cannot be read keeps the reader's reason without the path in front of
    // it; a missing one gets a message that names the directory.
    errors.push_back({rel, "", fs::exists(dir + "/" + rel, ec) ? error.substr(error.find(": ") + 2)
                                                                : "file not found in content directory " + dir});
    return;
  }
  if (!load(*text, rel, error)) errors.push_back(ContentErrorFromLine(dir, rel, error));
}

}  // namespace

// With dir "content" and file "a.json", the line "content/a.json: /nodes/0: bad" gives file
// "a.json", pointer "/nodes/0" and message "bad". A line that does not start with that file
// becomes the message whole, apart from the directory prefix.
ContentError ContentErrorFromLine(const std::string& dir, const std::string& file, const std::string& line) {
  std::string rest = line;
  // The second prefix serves a dir that already ends in a slash, where adding another would not
  // match.
  for (const std::string& prefix : {dir + "/", dir})
    if (!prefix.empty() && rest.rfind(prefix, 0) == 0) rest = rest.substr(prefix.size());
  ContentError e{file, "", rest};
  size_t colon = rest.find(": ");
  if (colon == std::string::npos || rest.compare(0, colon, file) != 0) return e;
  rest = rest.substr(colon + 2);
  if (rest.rfind(": ", 0) == 0) rest = rest.substr(2);  // "file: : message", no pointer
  if (!rest.empty() && rest[0] == '/') {
    // A pointer with no ": " after it takes the whole rest and leaves the message empty.
    size_t end = rest.find(": ");
    e.pointer = rest.substr(0, end);
    rest = end == std::string::npos ? "" : rest.substr(end + 2);
    if (e.pointer == "/") e.pointer = "";
  }
  e.message = rest;
  return e;
}

// Each check appends to the list and carries on, so one broken file does not hide the errors of
// the next.
std::vector<ContentError> CheckContentDirectory(const std::string& dir) {
  std::vector<ContentError> all;
  // Nodes name their layers; the names come from the physics layer table.
  PhysicsLayers layers;
  CheckFile(dir, "physics/layers.json", all, [&](const std::string& text, const std::string& name, std::string& e) {
    return layers.LoadText(text, name, e);
  });
  // This runs even if layers.json failed, with the names the table then holds.
  for (int i = 0; i < PhysicsLayers::kCount; ++i) Layers::SetName(i, layers.NameOf(i));
  CheckFile(dir, "physics/settings.json", all, [](const std::string& text, const std::string& name, std::string& e) {
    PhysicsSettings settings;
    return settings.LoadText(text, name, e);
  });
  CheckFile(dir, "render/quality.json", all, [](const std::string& text, const std::string& name, std::string& e) {
    QualitySettings quality;
    return quality.LoadJson(text, name, &e);
  });
  CheckFile(dir, "ads/network.json", all, [](const std::string& text, const std::string& name, std::string& e) {
    return AdNetworkConfig::Parse(text, name, e).has_value();
  });
  CheckFile(dir, "input/axes.json", all, [](const std::string& text, const std::string& name, std::string& e) {
    return InputConfig::Parse(text, name, &e).has_value();
  });
  CheckFile(dir, "ads/network.json", all, [](const std::string& text, const std::string& name, std::string& e) {
    return AdNetworkConfig::Parse(text, name, e).has_value();
  });
  for (const std::string& f : FilesEndingWith(dir, "animations", ".animator.json"))
    CheckFile(dir, "animations/" + f, all, [](const std::string& text, const std::string& name, std::string& e) {
      return ParseAnimatorJson(text, name, &e) != nullptr;
    });
  // The empty subdirectory searches the whole content directory, so the paths found need no
  // prefix.
  for (const std::string& f : FilesEndingWith(dir, "", ".mesh.json"))
    CheckFile(dir, f, all, [](const std::string& text, const std::string& name, std::string& e) {
      return ParseMeshJson(text, name, &e) != nullptr;
    });
  // Clips by resource name, each from its recipe or its sound file, as the game finds them.
  std::vector<std::string> clips;
  for (const char* kind : {".json", ".wav"})
    for (std::string f : FilesEndingWith(dir, "audio", kind)) {
      // Cutting the ending gives the resource name: "sfx/door.wav" becomes "sfx/door". A clip with
      // both a recipe and a sound file is listed once.
      f.resize(f.size() - std::string(kind).size());
      if (std::find(clips.begin(), clips.end(), f) == clips.end()) clips.push_back(f);
    }
  std::sort(clips.begin(), clips.end());
  for (const std::string& clip : clips) {
    AudioClipResult r = LoadAudioClip(dir, clip);
    // When both files exist, the error is filed under the recipe.
    std::string rel = "audio/" + clip + (fs::exists(fs::path(dir) / "audio" / (clip + ".json")) ? ".json" : ".wav");
    if (!r) all.push_back(ContentErrorFromLine(dir, rel, r.error));
  }
  // Components name clips: they must come from this directory, not the one the process started with.
  fs::path previousClips = AudioClips::ContentDirectory();
  AudioClips::SetContentDirectory(dir);
  std::vector<ContentError> content = Resources::CheckAll(dir);
  // The clip directory is put back once the components were checked, so the caller's setting
  // survives.
  AudioClips::SetContentDirectory(previousClips);
  all.insert(all.end(), content.begin(), content.end());
  return all;
}

}  // namespace rr
