// The garage's way into the daily wave: the day's plan is made from the date, the daily mode
// entered and the level loaded behind the loading bar like a campaign wave, without SetWave.
#include "core/DailyWave.h"
#include "garage/TQ_MainMenuManager.h"
#include "platform/engine/Log.h"
#include "platform/scene/SceneSystem.h"

namespace rr {

void TQ_MainMenuManager::PlayDailyWave() {
  if (Loading() && !Loading()->IsDone()) return;  // a wave is loading already
  const std::optional<DailyWave::Plan> plan = DailyWave::Today();
  if (!plan) {
    Log::Error("The garage has no daily wave: content/assets/TQ_Waves.json lists no level with zombies.");
    return;
  }
  DailyWave::Begin(*plan);
  LoadLevelScene(plan->sceneName, "the daily wave " + plan->date.Text());
}

}  // namespace rr
