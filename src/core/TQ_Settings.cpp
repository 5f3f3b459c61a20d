/*
 * Describes the game's settings asset and offers two ways to reach it. Instance may return null,
 * while OrDefaults falls back to the values built into the class, so its callers need no check.
 */
#include "core/TQ_Settings.h"

#include "core/DataAssetInstance.h"
#include "platform/engine/Log.h"

namespace rr {

void TQ_Settings::Describe(TypeBuilder<TQ_Settings>& t) {
  t.Field("timeScale", &TQ_Settings::timeScale)
      .Field("explosion", &TQ_Settings::explosion)
      .Field("pointsCanvas", &TQ_Settings::pointsCanvas)
      .Field("hpCanvas", &TQ_Settings::hpCanvas)
      .Field("playerTag", &TQ_Settings::playerTag)
      .Field("enemyLayer", &TQ_Settings::enemyLayer)
      .Field("wheelColliderLayer", &TQ_Settings::wheelColliderLayer)
      .Field("weaponLayer", &TQ_Settings::weaponLayer)
      .Field("mobileQualityOptions", &TQ_Settings::mobileQualityOptions)
      .Field("qualityOptions", &TQ_Settings::qualityOptions);
}
RR_REGISTER(TQ_Settings)

TQ_Settings* TQ_Settings::Instance() { return DataAssetInstance<TQ_Settings>::Get(kResourceName); }

// Asks Instance on every call, so an asset that loads later replaces the defaults; the missing
// asset is logged only once.
const TQ_Settings& TQ_Settings::OrDefaults() {
  if (TQ_Settings* s = Instance()) return *s;
  static bool reported = false;
  if (!reported) {
    reported = true;
    Log::Error("TQ_Settings asset is missing or not of class TQ_Settings: add assets/TQ_Settings.json "
               "with \"type\": \"TQ_Settings\" to the content directory; using default settings.");
  }
  // Static so that the returned reference stays valid after the call, and const because all
  // callers share it.
  static const TQ_Settings defaults;
  return defaults;
}

}  // namespace rr
