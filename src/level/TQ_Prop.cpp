/*
 * Registers the prop component and exposes its footprint and turn range to authored data.
 */
#include "level/TQ_Prop.h"

namespace rr {

void TQ_Prop::Describe(TypeBuilder<TQ_Prop>& t) {
  t.Field("triggerCollider", &TQ_Prop::triggerCollider)
      .Field("minRotation", &TQ_Prop::minRotation)
      .Field("maxRotation", &TQ_Prop::maxRotation);
}
RR_REGISTER(TQ_Prop)

}  // namespace rr
