/*
 * Keeps coins and wave progress as plain integers in the preferences and applies the limits while
 * reading. The selected wave is capped by the frontier, and the frontier by the length of the wave
 * list, so a shorter list lowers both without touching the store.
 */
#include "core/TQ_API.h"

#include "core/WholeNumbers.h"

#include <algorithm>

#include "core/TQ_Waves.h"
#include "platform/engine/Log.h"
#include "platform/prefs/Prefs.h"

namespace rr {

int TQ_API::GetCurrency() { return Prefs::GetInt(kCurrencyKey, 0); }

void TQ_API::ConsumeCurrency(int consume) {
  // Widened before the sign is turned, since negating the lowest int would overflow.
  Prefs::SetInt(kCurrencyKey, SaturatingAdd(GetCurrency(), -static_cast<long long>(consume)));
}

void TQ_API::AddCurrency(int add) { Prefs::SetInt(kCurrencyKey, SaturatingAdd(GetCurrency(), add)); }

int TQ_API::WaveCount() {
  TQ_Waves* waves = TQ_Waves::Instance();
  if (!waves) {
    static bool reported = false;
    if (!reported) {
      reported = true;
      Log::Error("TQ_Waves asset is missing or not of class TQ_Waves: add assets/TQ_Waves.json with "
                 "\"type\": \"TQ_Waves\" and at least one wave to the content directory.");
    }
    return 0;
  }
  return static_cast<int>(waves->wave.size());
}

int TQ_API::GetNextWave() {
  int next = Prefs::GetInt(kNextWaveKey, 0);
  int count = WaveCount();
  // With 10 waves a stored 10 (all cleared) reads as 9; an empty list gives -1.
  return next >= count ? count - 1 : next;
}

int TQ_API::GetLatestWave() {
  int latest = std::min(GetNextWave(), Prefs::GetInt(kSelectedWaveKey, 0));
  if (latest >= 0 || WaveCount() == 0) return latest;
  // A stored index below 0 (edited or damaged preferences) names no wave and would leave every level
  // empty; the stored value stays, and clearing wave 1 moves the frontier on from there.
  static int reportedFor = 0;
  // Reports a bad index once rather than on every read, and again only when its value changes.
  if (reportedFor != latest) {
    reportedFor = latest;
    Log::Error("Stored wave index " + std::to_string(latest) + " (\"" + kNextWaveKey + "\" " +
               std::to_string(Prefs::GetInt(kNextWaveKey, 0)) + ", \"" + kSelectedWaveKey + "\" " +
               std::to_string(Prefs::GetInt(kSelectedWaveKey, 0)) + ") is below 0; playing wave 1");
  }
  return 0;
}

void TQ_API::SetWave(int wave) { Prefs::SetInt(kSelectedWaveKey, std::min(GetNextWave(), wave)); }

void TQ_API::ClearedWave(int wave) {
  // With the frontier at 5, clearing wave 2 again writes nothing, while clearing 5 stores 6. This
  // comes before SetWave, which would otherwise cap the selection at the old frontier.
  if (GetNextWave() <= wave) Prefs::SetInt(kNextWaveKey, wave + 1);
  if (wave < WaveCount() - 1) SetWave(wave + 1);
}

}  // namespace rr
