/*
 * Registers the list entry so its fields can be authored.
 */
#include "level/TQ_PropData.h"

namespace rr {

void TQ_PropData::Describe(TypeBuilder<TQ_PropData>& t) {
  t.Field("prop", &TQ_PropData::prop).Field("amount", &TQ_PropData::amount);
}
RR_REGISTER(TQ_PropData)

}  // namespace rr
