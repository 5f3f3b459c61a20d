#pragma once
// Clips by resource name. "click" is content/audio/click.json (a synthesiser recipe) or, when there
// is no recipe, content/audio/click.wav, under the content directory the app sets at start-up.
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/audio/AudioClip.h"

namespace rr {

/// Loads clip `name` from `contentDir`/audio/: the .json recipe first, else the .wav file.
AudioClipResult LoadAudioClip(const std::filesystem::path& contentDir, std::string_view name);

/// The process-wide clip library: each clip is loaded once and kept until Clear.
class AudioClips {
 public:
  /// Sets the content directory (the folder holding audio/); forgets clips loaded from the old one.
  static void SetContentDirectory(const std::filesystem::path& dir);
  /// The content directory in use (the source tree's content/ until the app sets one).
  static const std::filesystem::path& ContentDirectory();
  /// Where synthesised clips are kept between runs (the app gives a folder of the player's data
  /// directory): a recipe is synthesised once per machine, later starts read its samples. Empty:
  /// no cache. A clip stored for other recipe text is never read; a missing or bad file is
  /// synthesised again.
  static void SetCacheDirectory(const std::filesystem::path& dir);
  /// The clip of that resource name, or null after one error line in the log (later calls stay quiet).
  static AudioClipPtr Get(std::string_view name);
  /// The clip of that resource name, or null with `error` set and nothing logged (content loading
  /// reports it with the file and field). Failures are not remembered.
  static AudioClipPtr Find(std::string_view name, std::string* error);
  /// Adds or replaces a clip under its own name (clips made in code).
  static void Add(AudioClipPtr clip);
  /// Forgets every clip and every remembered failure; sources keep the clips they hold.
  static void Clear();
};

}  // namespace rr
