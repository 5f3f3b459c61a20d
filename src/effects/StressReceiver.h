#pragma once
// Shakes its node (typically a camera) by its trauma, 0 to 1, which fades by one per second of
// game time. The shake is applied as the change from last frame's offset, so whatever else moves
// the node keeps its effect, and the node is back at its unshaken pose the first frame the trauma
// is gone.
#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/TypeBuilder.h"

namespace rr {

class StressReceiver : public Component {
  RR_TYPE(StressReceiver)
 public:
  float TraumaExponent = 1.0f;                    ///< shake strength = trauma ^ this
  glm::vec3 MaximumAngularShake{5.0f};            ///< degrees per axis at full strength
  glm::vec3 MaximumTranslationShake{0.75f};       ///< units per axis at full strength

  /// Adds stress to the trauma, keeping it within 0 to 1.
  void InduceStress(float stress);

  /// Current trauma, 0 to 1.
  float Trauma() const { return _trauma; }
  /// This frame's strength: trauma ^ TraumaExponent.
  float Shake() const;
  /// The offsets applied in the last shaking frame (position; rotation in Euler degrees).
  glm::vec3 LastPositionOffset() const { return _lastPosition; }
  glm::vec3 LastRotationOffset() const { return _lastRotation; }

  /// The player's camera shake setting for every receiver: 0 off, 0.5 half, 1 full.
  static float StrengthScale() { return strengthScale; }
  /// Sets the camera shake setting, clamped to 0..1.
  static void SetStrengthScale(float scale);

  void EveryFrame() override;

 private:
  static inline float strengthScale = 1.0f;
  float _trauma = 0.0f;
  glm::vec3 _lastPosition{0.0f};
  glm::vec3 _lastRotation{0.0f};
};

}  // namespace rr
