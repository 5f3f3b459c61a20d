/*
 * Turns game events into the ad network's quiet flag: the count-down handler sets it, and the
 * handlers for a finished game and a changed active scene clear it. The subscriptions last only
 * while the component is enabled, so each Add in Enabled needs its matching Remove in Disabled.
 */
#include "ads/AdsQuietDuringWaves.h"

#include "core/TQ_GamePlayManager.h"
#include "platform/ads/AdNetwork.h"
#include "platform/scene/SceneSystem.h"

namespace rr {

void AdsQuietDuringWaves::Describe(TypeBuilder<AdsQuietDuringWaves>&) {}
RR_REGISTER(AdsQuietDuringWaves)

void AdsQuietDuringWaves::Enabled() {
  TQ_GamePlayManager::OnCountDownStarted.Add(this, &AdsQuietDuringWaves::TQ_GamePlayManager_OnCountDownStarted);
  TQ_GamePlayManager::OnGameFinished.Add(this, &AdsQuietDuringWaves::TQ_GamePlayManager_OnGameFinished);
  Scenes::OnActiveSceneChanged().Add(this, &AdsQuietDuringWaves::Scenes_OnActiveSceneChanged);
}

void AdsQuietDuringWaves::Disabled() {
  TQ_GamePlayManager::OnCountDownStarted.Remove(this, &AdsQuietDuringWaves::TQ_GamePlayManager_OnCountDownStarted);
  TQ_GamePlayManager::OnGameFinished.Remove(this, &AdsQuietDuringWaves::TQ_GamePlayManager_OnGameFinished);
  Scenes::OnActiveSceneChanged().Remove(this, &AdsQuietDuringWaves::Scenes_OnActiveSceneChanged);
  // With the handlers gone nothing else here would end the quiet, so it is lifted now, but only if
  // a network already exists.
  if (AdNetwork* network = AdNetwork::Existing()) network->SetQuiet(false);
}

void AdsQuietDuringWaves::TQ_GamePlayManager_OnCountDownStarted() { AdNetwork::Current().SetQuiet(true); }

void AdsQuietDuringWaves::TQ_GamePlayManager_OnGameFinished(bool, int, int) { AdNetwork::Current().SetQuiet(false); }

void AdsQuietDuringWaves::Scenes_OnActiveSceneChanged(Scene*, Scene*) { AdNetwork::Current().SetQuiet(false); }

}  // namespace rr
