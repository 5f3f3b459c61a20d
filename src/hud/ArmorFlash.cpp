/*
 * Watches the vehicle's armour from frame to frame: a drop sets the strength to 1, which fades
 * linearly and scales the overlay's alpha. The vehicle comes from the spawn event, or from the
 * game manager when this is enabled after the spawn.
 */
#include "hud/ArmorFlash.h"

#include <algorithm>

#include "core/TQ_GamePlayManager.h"
#include "platform/engine/FieldTraits.h"
#include "platform/engine/Time.h"
#include "platform/ui/ImageWidget.h"
#include "vehicle/TQ_PlayerManager.h"

namespace rr {

void ArmorFlash::Describe(TypeBuilder<ArmorFlash>& t) {
  t.Field("flash", &ArmorFlash::flash).Field("peakAlpha", &ArmorFlash::peakAlpha).Field("fadeSeconds", &ArmorFlash::fadeSeconds);
}
RR_REGISTER(ArmorFlash)

void ArmorFlash::Enabled() {
  TQ_GamePlayManager::OnPlayerSpawned.Add(this, &ArmorFlash::TQ_GamePlayManager_OnPlayerSpawned);
  // Enabled again mid-game (a panel flipped back): keep following the vehicle already spawned.
  if (!vehicle_)
    if (TQ_GamePlayManager* manager = TQ_GamePlayManager::Instance()) vehicle_ = manager->playerVehicle;
}

void ArmorFlash::Disabled() {
  TQ_GamePlayManager::OnPlayerSpawned.Remove(this, &ArmorFlash::TQ_GamePlayManager_OnPlayerSpawned);
}

void ArmorFlash::TQ_GamePlayManager_OnPlayerSpawned(TQ_PlayerManager* player) {
  vehicle_ = player;
  // Restarting from the new vehicle's own armour keeps a swap to a less armoured one from
  // flashing.
  lastArmor_ = player ? player->armor : -1.0f;
}

void ArmorFlash::EveryFrame() {
  if (const TQ_PlayerManager* vehicle = vehicle_.Get()) {
    // A negative lastArmor_ means no reading yet, so that frame only records one.
    if (lastArmor_ >= 0.0f && vehicle->armor < lastArmor_) strength_ = 1.0f;
    lastArmor_ = vehicle->armor;
  }
  // The fade already applies in the frame of the hit: with 0.45 s, a 0.09 s frame leaves 0.8 of
  // peakAlpha. Zero or less would break the division, so it means no flash.
  if (fadeSeconds > 0.0f) strength_ = std::max(0.0f, strength_ - Time::Delta() / fadeSeconds);
  else strength_ = 0.0f;
  if (ImageWidget* image = flash.Get()) image->color.a = peakAlpha * strength_;
}

}  // namespace rr
