/*
 * Registers the wheel component and binds its suspension, grip, role flags and visual node to
 * named fields.
 */
#include "platform/vehicles/WheelCollider.h"

namespace rr {

RR_REGISTER(WheelCollider)

void WheelCollider::Describe(TypeBuilder<WheelCollider>& t) {
  // The grounded flag is left out because it is the result of a physics step, not a setting. A new
  // tunable member needs its own entry here.
  t.Field("radius", &WheelCollider::radius)
      .Field("suspensionRestLength", &WheelCollider::suspensionRestLength)
      .Field("suspensionTravel", &WheelCollider::suspensionTravel)
      .Field("suspensionStiffness", &WheelCollider::suspensionStiffness)
      .Field("dampingCompression", &WheelCollider::dampingCompression)
      .Field("dampingRelaxation", &WheelCollider::dampingRelaxation)
      .Field("friction", &WheelCollider::friction)
      .Field("rollInfluence", &WheelCollider::rollInfluence)
      .Field("steer", &WheelCollider::steer)
      .Field("drive", &WheelCollider::drive)
      .Field("handbrake", &WheelCollider::handbrake)
      .Field("visual", &WheelCollider::visual);
}

}  // namespace rr
