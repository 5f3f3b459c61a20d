/*
 * Turns stored trauma into a noise-driven offset on the node's local position and rotation.
 * InduceStress raises the trauma; EveryFrame applies the offset and then lets the trauma fade. The
 * last offset is remembered so that it can be replaced or taken out again.
 */
#include "effects/StressReceiver.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Node.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"

namespace rr {

void StressReceiver::Describe(TypeBuilder<StressReceiver>& t) {
  t.Field("TraumaExponent", &StressReceiver::TraumaExponent)
      .Field("MaximumAngularShake", &StressReceiver::MaximumAngularShake)
      .Field("MaximumTranslationShake", &StressReceiver::MaximumTranslationShake)
      .Operation("InduceStress", &StressReceiver::InduceStress);
}
RR_REGISTER(StressReceiver)

namespace {
// Each offset axis reads its own row of the noise field; t runs along the row.
float Signed(float row, float t) { return 2.0f * PerlinNoise(row, t) - 1.0f; }

// Compares the squared length, so the limit corresponds to a length of about 0.00001.
bool NearlyZero(const glm::vec3& v) { return glm::dot(v, v) < 9.9999994e-11f; }
}  // namespace

void StressReceiver::SetStrengthScale(float scale) { strengthScale = std::clamp(scale, 0.0f, 1.0f); }

// Stress adds up but saturates: 0.8 plus 0.6 gives 1.
void StressReceiver::InduceStress(float stress) { _trauma = std::clamp(_trauma + stress, 0.0f, 1.0f); }

float StressReceiver::Shake() const { return std::pow(_trauma, TraumaExponent); }

void StressReceiver::EveryFrame() {
  Node& node = GetNode();
  const float shake = Shake() * strengthScale;
  // Tests the unscaled shake, so trauma keeps fading even when the player's strength setting is 0.
  if (Shake() > 0.0f) {
    const float t = static_cast<float>(Time::Now() * 25.0);
    const glm::vec3 p = MaximumTranslationShake * glm::vec3(Signed(0, t), Signed(1, t), Signed(2, t)) * shake;
    const glm::vec3 r = MaximumAngularShake * glm::vec3(Signed(3, t), Signed(4, t), Signed(5, t)) * shake;
    // Only the difference is added: if the last offset was 0.2 and the new one is 0.5, the node
    // moves by 0.3.
    node.SetLocalPosition(node.LocalPosition() + (p - _lastPosition));
    node.SetLocalEulerAngles(node.LocalEulerAngles() + r - _lastRotation);
    _lastPosition = p;
    _lastRotation = r;
    _trauma = std::clamp(_trauma - Time::Delta(), 0.0f, 1.0f);
  } else if (!NearlyZero(_lastPosition) || !NearlyZero(_lastRotation)) {
    // The trauma has run out, so the remaining offset is taken off once; zeroing it keeps later
    // frames from touching the node.
    node.SetLocalPosition(node.LocalPosition() - _lastPosition);
    node.SetLocalEulerAngles(node.LocalEulerAngles() - _lastRotation);
    _lastPosition = glm::vec3(0.0f);
    _lastRotation = glm::vec3(0.0f);
  }
}

}  // namespace rr
