/*
 * Computes how much a sound fades with distance, as one stateless function.
 */
#include "platform/audio/AudioBackend.h"

#include <algorithm>

namespace rr {

float InverseDistanceClampedGain(float distance, float minDistance, float maxDistance, float rolloff) {
  // The floor prevents 0 / 0 when minDistance and distance are both zero.
  float ref = std::max(minDistance, 0.0001f);
  float d = std::clamp(distance, ref, std::max(ref, maxDistance));
  return ref / (ref + rolloff * (d - ref));
}

}  // namespace rr
