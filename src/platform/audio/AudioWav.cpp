/*
 * Converts between WAVE bytes and float samples. ReadWav loads the whole file, walks its chunks to
 * find the format and the data, checks that the pair can be decoded, then turns each sample into a
 * float with the channels still interleaved. LoadWavClip builds on it and averages each frame down
 * to mono. WriteWav goes the other way, assembling a fixed header and 16-bit samples in memory
 * before it writes them in one go.
 */
#include "platform/audio/AudioWav.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace rr {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// Bytes are little-endian. The top byte is widened to unsigned first, since shifting it as an int
// could run into the sign bit.
uint32_t U32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint16_t U16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }

float DecodeSample(const unsigned char* p, uint16_t format, int bits) {
  if (format == kFormatFloat) {
    if (bits == 32) {
      float f;
      std::memcpy(&f, p, 4);
      return f;
    }
    double d;
    std::memcpy(&d, p, 8);
    return float(d);
  }
  switch (bits) {
    // 8-bit PCM is unsigned with silence at 128: 0 gives -1, 128 gives 0 and 255 gives about
    // 0.992.
    case 8: return (int(p[0]) - 128) / 128.0f;
    // The cast to int16_t restores the sign: 0x8000 becomes -32768 and so -1.
    case 16: return int16_t(U16(p)) / 32768.0f;
    case 24: return (int32_t(U32(p) << 8) >> 8) / 8388608.0f;
    default: return int32_t(U32(p)) / 2147483648.0f;
  }
}

WavData Fail(const std::filesystem::path& path, const std::string& why) {
  WavData d;
  d.error = path.string() + ": " + why;
  return d;
}

void Put16(std::string& s, uint16_t v) { s.push_back(char(v & 0xff)), s.push_back(char(v >> 8)); }
void Put32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(char((v >> (8 * i)) & 0xff));
}

}  // namespace

WavData ReadWav(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail(path, "cannot open the file");
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    return Fail(path, "not a WAVE file (expected a RIFF header with WAVE)");
  }
  // A format of 0 means that no usable fmt chunk has been met.
  uint16_t format = 0, channels = 0, bits = 0;
  uint32_t rate = 0;
  const unsigned char* data = nullptr;
  size_t dataSize = 0;
  // Requires a full 8-byte chunk header, which also keeps avail below from wrapping around.
  for (size_t pos = 12; pos + 8 <= bytes.size();) {
    const unsigned char* chunk = bytes.data() + pos;
    size_t size = U32(chunk + 4);
    size_t avail = bytes.size() - pos - 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16 && avail >= 16) {
      format = U16(chunk + 8);
      channels = U16(chunk + 10);
      rate = U32(chunk + 12);
      bits = U16(chunk + 22);
      // The extensible header keeps the real format code at the start of its sub-format GUID.
      if (format == kFormatExtensible && size >= 40 && avail >= 40) format = U16(chunk + 32);
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      data = chunk + 8;
      // A writer that was cut off leaves the size unpatched; take what is there.
      dataSize = std::min(size, avail);
      // The walk ends at the first data chunk, so the fmt chunk has to come before it.
      break;
    }
    // Chunks are padded to an even length: a size of 5 advances by 8 + 5 + 1 = 14 bytes.
    pos += 8 + size + (size & 1);
  }
  if (format == 0) return Fail(path, "no fmt chunk");
  if (!data) return Fail(path, "no data chunk");
  bool intOk = format == kFormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
  bool floatOk = format == kFormatFloat && (bits == 32 || bits == 64);
  if (!intOk && !floatOk) {
    return Fail(path, "unsupported sample format " + std::to_string(format) + " with " +
                          std::to_string(bits) + " bits (use 8/16/24/32-bit PCM or 32/64-bit float)");
  }
  // The frame count below divides by channels, so zero must be turned away first.
  if (channels == 0 || rate == 0) return Fail(path, "fmt chunk has no channels or no sample rate");
  WavData d;
  d.sampleRate = int(rate);
  d.channels = channels;
  size_t step = bits / 8;
  // Rounds down to whole frames: 11 bytes of 16-bit stereo hold 5 samples, which make 2 frames, so
  // 4 samples are kept.
  size_t count = dataSize / step / channels * channels;
  d.samples.resize(count);
  for (size_t i = 0; i < count; ++i) d.samples[i] = DecodeSample(data + i * step, format, bits);
  return d;
}

AudioClipResult LoadWavClip(const std::filesystem::path& path, const std::string& name) {
  WavData d = ReadWav(path);
  if (!d.error.empty()) return {nullptr, d.error};
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->sampleRate = d.sampleRate;
  size_t frames = d.samples.size() / d.channels;
  clip->samples.resize(frames);
  for (size_t f = 0; f < frames; ++f) {
    float sum = 0;
    for (int c = 0; c < d.channels; ++c) sum += d.samples[f * d.channels + c];
    // Dividing by the channel count keeps the mix within the range of its inputs: 1 on the left
    // and 0 on the right give 0.5.
    clip->samples[f] = sum / d.channels;
  }
  return {clip, {}};
}

bool WriteWav(const std::filesystem::path& path, const AudioClip& clip, std::string* error) {
  std::vector<short> pcm = clip.ToPcm16();
  uint32_t dataBytes = uint32_t(pcm.size() * 2);
  std::string s = "RIFF";
  // The RIFF size leaves out its own 8 bytes: 4 for WAVE, 24 for the fmt chunk and 8 for the data
  // header make 36.
  Put32(s, 36 + dataBytes);
  s += "WAVEfmt ";
  Put32(s, 16);
  Put16(s, kFormatPcm);
  Put16(s, 1);
  Put32(s, uint32_t(clip.sampleRate));
  // Bytes per second: one channel at two bytes per sample.
  Put32(s, uint32_t(clip.sampleRate) * 2);
  Put16(s, 2);
  Put16(s, 16);
  s += "data";
  Put32(s, dataBytes);
  for (short v : pcm) Put16(s, uint16_t(v));
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(s.data(), std::streamsize(s.size()));
  // A failed open is caught here too, because writing to an unopened stream leaves it in a failed
  // state.
  if (!out) {
    if (error) *error = path.string() + ": cannot write the file";
    return false;
  }
  return true;
}

}  // namespace rr
