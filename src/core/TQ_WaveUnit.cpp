/*
 * Registers the roster entry's four fields with the type system, each under its own member name.
 */
#include "core/TQ_WaveUnit.h"

namespace rr {

void TQ_WaveUnit::Describe(TypeBuilder<TQ_WaveUnit>& t) {
  t.Field("enemy", &TQ_WaveUnit::enemy)
      .Field("name", &TQ_WaveUnit::name)
      .Field("amount", &TQ_WaveUnit::amount)
      .Field("points", &TQ_WaveUnit::points);
}
RR_REGISTER(TQ_WaveUnit)

}  // namespace rr
