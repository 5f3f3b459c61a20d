#pragma once
// Tells the advert network when a wave is running, so that no interstitial fills or shows from
// the count-down to the finish: put it beside AdsScript on the kept controller node. Leaving a
// level (any scene change) ends the quiet too, also when the wave was left unfinished.
#include "platform/engine/Component.h"
#include "platform/engine/TypeBuilder.h"

namespace rr {

class Scene;

/// Keeps interstitials away from running waves.
class AdsQuietDuringWaves : public Component {
  RR_TYPE(AdsQuietDuringWaves)
 public:
  void Enabled() override;
  void Disabled() override;

 private:
  void TQ_GamePlayManager_OnCountDownStarted();
  void TQ_GamePlayManager_OnGameFinished(bool success, int playerScore, int waveScore);
  void Scenes_OnActiveSceneChanged(Scene* previous, Scene* next);
};

}  // namespace rr
