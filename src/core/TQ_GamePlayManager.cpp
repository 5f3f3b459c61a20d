/*
 * Takes a level from spawn to payout. FirstFrame applies the daily look and spawns the vehicle,
 * StartGame runs the count-down as a routine that then registers the vehicle with the player, and
 * FinishGame pays, announces the result, releases the vehicle and moves the campaign on. The
 * playerVehicle handle links these steps, and each checks it again because the vehicle may be
 * gone. Progress lives in TQ_API and the pause in the class-level time scale and audio state, so
 * both outlast the scene.
 */
#include "core/TQ_GamePlayManager.h"

#include "core/WholeNumbers.h"

#include "core/DailyWave.h"
#include "core/DailyWaveLevel.h"
#include "core/TQ_API.h"
#include "core/TQ_PlayerVehicles.h"
#include "core/TQ_Settings.h"
#include "core/TQ_Waves.h"
#include "platform/audio/AudioListener.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FieldTraits.h"
#include "platform/engine/Log.h"
#include "platform/engine/SingleInstance.h"
#include "platform/engine/Time.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneSystem.h"
#include "platform/vehicles/VehicleController.h"
#include "platform/vehicles/VehicleManager.h"
#include "vehicle/TQ_PlayerManager.h"

namespace rr {

void TQ_GamePlayManager::Describe(TypeBuilder<TQ_GamePlayManager>& t) {
  t.Field("playerVehicle", &TQ_GamePlayManager::playerVehicle)
      .Field("spawnPoint", &TQ_GamePlayManager::spawnPoint)
      .Field("isNight", &TQ_GamePlayManager::isNight)
      .Field("countDown", &TQ_GamePlayManager::countDown)
      .Operation("SpawnPlayer", &TQ_GamePlayManager::SpawnPlayer)
      .Operation("StartGame", &TQ_GamePlayManager::StartGame)
      .Operation("FinishGame", &TQ_GamePlayManager::FinishGame)
      .Operation("RestartGame", &TQ_GamePlayManager::RestartGame)
      .Operation("NextGame", &TQ_GamePlayManager::NextGame)
      .Operation("PauseGame", &TQ_GamePlayManager::PauseGame)
      .Operation("QuitGame", &TQ_GamePlayManager::QuitGame);
}
RR_REGISTER(TQ_GamePlayManager)

TQ_GamePlayManager* TQ_GamePlayManager::Instance() { return SingleInstance<TQ_GamePlayManager>::Get(); }

void TQ_GamePlayManager::Created() {
  // A scene left while paused runs again here.
  Time::SetScale(TQ_Settings::OrDefaults().timeScale);
  // Reset along with the time scale because PauseGame changes the two as a pair but decides from
  // the scale alone.
  AudioListener::SetPaused(false);
}

void TQ_GamePlayManager::FirstFrame() {
  DailyWaveLevel::Apply(Engine::Current(), *this);  // the daily modifier's night or fog, if one is played
  SpawnPlayer();
}

// Each early return leaves playerVehicle as it was and raises no OnPlayerSpawned, so subscribers
// hear only of a vehicle that was really spawned.
void TQ_GamePlayManager::SpawnPlayer() {
  Log::Info("Spawned Player");
  selectedPlayerVehicleIndex = Prefs::GetInt(TQ_API::kSelectedVehicleKey, 0);
  TQ_PlayerVehicles* vehicles = TQ_PlayerVehicles::Instance();
  const int listed = vehicles ? static_cast<int>(vehicles->playerVehicles.size()) : 0;
  if (listed > 0 && (selectedPlayerVehicleIndex < 0 || selectedPlayerVehicleIndex >= listed)) {
    // A stored index from another vehicle list (or a hand-edited store) would leave the level
    // with no vehicle and no way on; the stored value stays for the garage to mend.
    Log::Error("\"SelectedPlayerVehicleIndex\" is " + std::to_string(selectedPlayerVehicleIndex) + " but " +
               std::to_string(listed) + " vehicles are listed; spawning the first one.");
    selectedPlayerVehicleIndex = 0;
  }
  if (!vehicles || selectedPlayerVehicleIndex >= listed || !vehicles->playerVehicles[selectedPlayerVehicleIndex].vehicle) {
    Log::Error("No vehicle to spawn: \"SelectedPlayerVehicleIndex\" is " + std::to_string(selectedPlayerVehicleIndex) +
               " but assets/TQ_PlayerVehicles.json lists no vehicle template there.");
    return;
  }
  Node& vehicleTemplate = vehicles->playerVehicles[selectedPlayerVehicleIndex].vehicle->GetNode();
  // Checked on the template, before anything is spawned, so a badly authored vehicle leaves no
  // half-made copy in the level.
  const VehicleController* templateController = vehicleTemplate.Get<VehicleController>();
  if (!templateController) {
    Log::Error("Vehicle template '" + vehicleTemplate.Name() +
               "' has no VehicleController on its root: add one beside its TQ_PlayerManager.");
    return;
  }
  Pose pose;
  // Without a spawn point the vehicle appears at the default pose.
  if (Node* at = spawnPoint.Get()) pose = Pose{at->Position(), at->Rotation()};
  VehicleManager& package = VehicleManager::Instance();
  VehicleController* controller = package.Spawn(*templateController, pose.position, pose.rotation, false, false, false);
  if (!controller) return;  // the package said why
  playerVehicle = controller->GetNode().Get<TQ_PlayerManager>();
  package.ApplyCustomisation(*controller);
  // Uses isNight as it stands now; a later change to the field does not reach the lamps.
  controller->SetLowBeam(isNight);
  // Raised last, so subscribers get a vehicle that already has its customisation and lights.
  OnPlayerSpawned.Raise(playerVehicle.Get());
}

void TQ_GamePlayManager::StartGame() {
  Log::Info("Started Count Down");
  StartRoutine(StartGameWithCountDown());
  OnCountDownStarted.Raise();
}

// Runs as a routine, so StartGame returns and raises OnCountDownStarted without waiting for the
// count-down to end.
Routine TQ_GamePlayManager::StartGameWithCountDown() {
  co_await WaitSeconds(static_cast<float>(countDown));
  Log::Info("Started Game");
  // Looked up after the wait, not before it, since the vehicle may have been destroyed meanwhile.
  // OnGameStarted is raised even when there is no vehicle to hand over.
  if (TQ_PlayerManager* vehicle = playerVehicle.Get())
    if (VehicleController* controller = vehicle->GetNode().Get<VehicleController>())
      VehicleManager::Instance().RegisterPlayerVehicle(*controller, true, true);
  OnGameStarted.Raise();
}

void TQ_GamePlayManager::FinishGame(bool success) {
  Log::Info(std::string("Finished Game With ") + (success ? "Success" : "Fail"));
  TQ_PlayerManager* vehicle = playerVehicle.Get();
  // The fraction of the score is dropped: 149.9 pays 149 coins. Without a vehicle the score is 0.
  int playerScore = vehicle ? TruncateToInt(vehicle->currentScore) : 0;
  int waveScore = 0;
  const bool daily = DailyWave::Active() != nullptr;
  if (daily) {
    // The daily wave pays only its date's first win and never touches the campaign's progress.
    const DailyWave::Payout payout = DailyWave::Settle(success, playerScore);
    // Replaces the score with the coins actually paid, so the balance and OnGameFinished agree; a
    // lost daily game reports 0 and 0.
    playerScore = payout.points;
    waveScore = payout.bonus;
  } else if (success) {
    TQ_Waves* waves = TQ_Waves::Instance();
    int wave = TQ_API::GetLatestWave();
    if (waves && wave >= 0 && wave < static_cast<int>(waves->wave.size())) waveScore = waves->wave[wave].waveCompletedPoints;
  }
  // A lost campaign game still pays its points; only the wave bonus needs a win.
  TQ_API::AddCurrency(playerScore);
  TQ_API::AddCurrency(waveScore);
  // Raised after the coins are added but before ClearedWave, so a handler sees the new balance
  // while GetLatestWave still names the wave just played.
  OnGameFinished.Raise(success, playerScore, waveScore);
  VehicleManager::Instance().DeregisterPlayerVehicle();
  if (success && !daily) TQ_API::ClearedWave(TQ_API::GetLatestWave());
  Log::Info("Next wave is: " + std::to_string(TQ_API::GetLatestWave()));
}

void TQ_GamePlayManager::RestartGame() {
  Log::Info("Restarting Game");
  // Loading the scene afresh runs Created and FirstFrame again, which lifts a pause and spawns a
  // new vehicle.
  Scenes::Load(Scenes::ActiveBuildIndex());
}

void TQ_GamePlayManager::NextGame() {
  int current = TQ_API::GetLatestWave();
  if (current >= TQ_API::WaveCount() - 1 || DailyWave::Active()) return;  // the daily wave has no next
  Log::Info("Loading Next Game");
  Scenes::Load(TQ_Waves::Instance()->wave[current].sceneName);
}

void TQ_GamePlayManager::PauseGame(bool state) {
  Log::Info(std::string("Paused Game ") + (state ? "True" : "False"));
  // The current time scale decides, not the argument: PauseGame(true) during a pause resumes the
  // game.
  if (Time::Scale() != 0.0f) {
    Time::SetScale(0.0f);
    AudioListener::SetPaused(true);
  } else {
    // Goes back to the authored scale, not to the one in force before the pause.
    Time::SetScale(TQ_Settings::OrDefaults().timeScale);
    AudioListener::SetPaused(false);
  }
  OnGamePaused.Raise(AudioListener::Paused());
}

void TQ_GamePlayManager::QuitGame() {
  Log::Info("Quitting Game");
  Scenes::Load(1);
}

}  // namespace rr
