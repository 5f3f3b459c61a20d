#pragma once
// A clip is a mono sound held in memory as float samples in -1..1. Mono because positional sources
// can only be mixed from mono data; stereo files are folded down when they are loaded.
#include <memory>
#include <string>
#include <vector>

namespace rr {

/// The rate every synthesised clip uses and the mixer runs at.
inline constexpr int kAudioSampleRate = 44100;

/// A loaded or synthesised sound: mono samples plus the name it was loaded by.
struct AudioClip {
  std::string name;                   ///< resource name ("click"), or the file stem for loose files
  int sampleRate = kAudioSampleRate;  ///< samples per second
  std::vector<float> samples;         ///< mono samples in -1..1

  /// Length in seconds.
  double Length() const { return sampleRate > 0 ? double(samples.size()) / sampleRate : 0.0; }
  /// Samples converted to signed 16-bit, as the mixer takes them.
  std::vector<short> ToPcm16() const;
  /// Root-mean-square level of the samples (0 for an empty clip).
  double Rms() const;
};

/// Clips are shared: sources keep what they play alive.
using AudioClipPtr = std::shared_ptr<const AudioClip>;

/// A clip or the one error line that says why there is none.
struct AudioClipResult {
  AudioClipPtr clip;   ///< set on success
  std::string error;   ///< set on failure: names the file and what was wrong
  /// True when a clip was made.
  explicit operator bool() const { return clip != nullptr; }
};

}  // namespace rr
