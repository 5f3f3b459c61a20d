#pragma once
// Flashes an image over the armor bar whenever the vehicle's armor soaks a crash, so the player
// sees what armor is for: it takes the knocks of walls and props, health takes the zombies' blows.
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/TypeBuilder.h"

namespace rr {

class ImageWidget;
class TQ_PlayerManager;

/// Armor-soak flash on the level HUD.
class ArmorFlash : public Component {
  RR_TYPE(ArmorFlash)
 public:
  Handle<ImageWidget> flash;   ///< the overlay; its colour's alpha is driven, the rest is authored
  float peakAlpha = 0.85f;     ///< alpha right after a soak
  float fadeSeconds = 0.45f;   ///< game seconds back to invisible

  void Enabled() override;
  void Disabled() override;
  void EveryFrame() override;

 private:
  void TQ_GamePlayManager_OnPlayerSpawned(TQ_PlayerManager* player);
  Handle<TQ_PlayerManager> vehicle_;
  float lastArmor_ = -1.0f;
  float strength_ = 0.0f;
};

}  // namespace rr
