/*
 * Binds the wave list and its nested wave record to named fields, and hands out the one shared
 * list through the data-asset lookup, whose result callers have to check for null.
 */
#include "core/TQ_Waves.h"

#include "core/DataAssetInstance.h"
#include "platform/audio/AudioFieldTraits.h"

namespace rr {

using Wave = TQ_Waves::Wave;

void Wave::Describe(TypeBuilder<Wave>& t) {
  t.Field("waveUnit", &Wave::waveUnit)
      .Field("scene", &Wave::scene)
      .Field("sceneName", &Wave::sceneName)
      .Field("waveCompletedPoints", &Wave::waveCompletedPoints)
      .Field("soundtrack", &Wave::soundtrack);
}
RR_REGISTER(Wave)

void TQ_Waves::Describe(TypeBuilder<TQ_Waves>& t) { t.Field("wave", &TQ_Waves::wave); }
RR_REGISTER(TQ_Waves)

TQ_Waves* TQ_Waves::Instance() { return DataAssetInstance<TQ_Waves>::Get(kResourceName); }

}  // namespace rr
