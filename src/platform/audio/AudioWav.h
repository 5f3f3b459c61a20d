#pragma once
// RIFF WAVE reading and writing: integer PCM (8, 16, 24, 32 bit) and float (32, 64 bit), plain or
// extensible headers, any channel count.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace rr {

/// Decoded contents of a WAVE file.
struct WavData {
  int sampleRate = 0;          ///< frames per second
  int channels = 0;            ///< interleaved channels per frame
  std::vector<float> samples;  ///< interleaved samples in -1..1
  std::string error;           ///< set when the file could not be read; names the file
};

/// Reads a WAVE file as it is (all channels).
WavData ReadWav(const std::filesystem::path& path);
/// Loads a WAVE file as a mono clip named `name` (channels are averaged).
AudioClipResult LoadWavClip(const std::filesystem::path& path, const std::string& name);
/// Writes a clip as a mono 16-bit WAVE file; false with `error` set when the file cannot be written.
bool WriteWav(const std::filesystem::path& path, const AudioClip& clip, std::string* error = nullptr);

}  // namespace rr
