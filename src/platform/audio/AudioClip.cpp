/*
 * Derives 16-bit samples and a loudness level from a clip's float samples without changing the
 * clip.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace rr {

std::vector<short> AudioClip::ToPcm16() const {
  std::vector<short> out(samples.size());
  for (size_t i = 0; i < samples.size(); ++i) {
    // Clamping first keeps the result inside short: 1.5 gives 32767 and -1 gives -32767.
    out[i] = short(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
  }
  return out;
}

double AudioClip::Rms() const {
  if (samples.empty()) return 0.0;
  double sum = 0;
  for (float s : samples) sum += double(s) * s;
  return std::sqrt(sum / samples.size());
}

}  // namespace rr
