/*
 * Switches the level's panels and keeps the HUD's labels and bars in step with the game. Button
 * operations change panels where needed and then pass the command to the gameplay manager; results
 * come back as events that the component listens to while enabled. The spawn event supplies the
 * vehicle whose health and armor are then polled each frame, while enemy counters and points are
 * rewritten on spawn and kill events. The managers are looked up at each use rather than kept, and
 * a missing one is logged and its step skipped.
 */
#include "hud/TQ_UIManager.h"

#include "combat/TQ_WaveManager.h"
#include "core/DailyWave.h"
#include "core/TQ_API.h"
#include "core/TQ_GamePlayManager.h"
#include "platform/engine/FieldTraits.h"
#include "platform/engine/Log.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"
#include "vehicle/TQ_PlayerManager.h"

namespace rr {

void TQ_UIManager::Describe(TypeBuilder<TQ_UIManager>& t) {
  t.Field("entrance", &TQ_UIManager::entrance)
      .Field("gamePlay", &TQ_UIManager::gamePlay)
      .Field("gameOver", &TQ_UIManager::gameOver)
      .Field("waveOver", &TQ_UIManager::waveOver)
      .Field("options", &TQ_UIManager::options)
      .Field("waveTexts", &TQ_UIManager::waveTexts)
      .Field("killedZombiesTexts", &TQ_UIManager::killedZombiesTexts)
      .Field("earnedWaveCoinsTexts", &TQ_UIManager::earnedWaveCoinsTexts)
      .Field("earnedCoinsTexts", &TQ_UIManager::earnedCoinsTexts)
      .Field("currentCoinsTexts", &TQ_UIManager::currentCoinsTexts)
      .Field("enemySliders", &TQ_UIManager::enemySliders)
      .Field("hpSlider", &TQ_UIManager::hpSlider)
      .Field("armorSlider", &TQ_UIManager::armorSlider)
      .Field("countDown", &TQ_UIManager::countDown)
      .Operation("OpenMenu", &TQ_UIManager::OpenMenu)
      .Operation("StartGame", &TQ_UIManager::StartGame)
      .Operation("PauseGame", &TQ_UIManager::PauseGame)
      .Operation("RestartGame", &TQ_UIManager::RestartGame)
      .Operation("NextGame", &TQ_UIManager::NextGame)
      .Operation("QuitGame", &TQ_UIManager::QuitGame);
}
RR_REGISTER(TQ_UIManager)

namespace {
TQ_GamePlayManager* Manager() {
  TQ_GamePlayManager* manager = TQ_GamePlayManager::Instance();
  // Logged here once for all the buttons, so callers just test for null and drop the command.
  if (!manager) Log::Error("TQ_UIManager: no active TQ_GamePlayManager in the loaded scenes: add one to the level scene.");
  return manager;
}

TQ_WaveManager* Waves() {
  TQ_WaveManager* waves = TQ_WaveManager::Instance();
  if (!waves) Log::Error("TQ_UIManager: no active TQ_WaveManager in the loaded scenes: add one to the level scene.");
  return waves;
}

void SetActive(const Handle<Node>& node, bool on) {
  // A handle that is not set is passed over silently, which is what lets the count-down display be
  // optional.
  if (Node* n = node.Get()) n->SetActive(on);
}
}  // namespace

TQ_PlayerManager* TQ_UIManager::PlayerVehicle() const { return playerVehicle.Get(); }

void TQ_UIManager::Enabled() {
  TQ_GamePlayManager::OnPlayerSpawned.Add(this, &TQ_UIManager::TQ_GamePlayManager_OnPlayerSpawned);
  TQ_GamePlayManager::OnCountDownStarted.Add(this, &TQ_UIManager::TQ_GamePlayManager_OnCountDownStarted);
  TQ_GamePlayManager::OnGameFinished.Add(this, &TQ_UIManager::TQ_GamePlayManager_OnGameFinished);
  TQ_WaveManager::OnEnemySpawned.Add(this, &TQ_UIManager::TQ_WaveManager_OnEnemySpawned);
  TQ_WaveManager::OnEnemyKilled.Add(this, &TQ_UIManager::TQ_WaveManager_OnEnemyKilled);
  // The stored wave counts from zero: a latest wave of 0 shows "Wave 1". The text is written at
  // enabling and not refreshed by later events.
  SetTexts(waveTexts, DailyWave::Active() ? std::string("Daily wave") : "Wave " + std::to_string(TQ_API::GetLatestWave() + 1));
}

void TQ_UIManager::Disabled() {
  TQ_GamePlayManager::OnPlayerSpawned.Remove(this, &TQ_UIManager::TQ_GamePlayManager_OnPlayerSpawned);
  TQ_GamePlayManager::OnCountDownStarted.Remove(this, &TQ_UIManager::TQ_GamePlayManager_OnCountDownStarted);
  TQ_GamePlayManager::OnGameFinished.Remove(this, &TQ_UIManager::TQ_GamePlayManager_OnGameFinished);
  TQ_WaveManager::OnEnemySpawned.Remove(this, &TQ_UIManager::TQ_WaveManager_OnEnemySpawned);
  TQ_WaveManager::OnEnemyKilled.Remove(this, &TQ_UIManager::TQ_WaveManager_OnEnemyKilled);
}

void TQ_UIManager::FirstFrame() { OpenMenu(entrance.Get()); }

void TQ_UIManager::EveryFrame() {
  TQ_PlayerManager* vehicle = playerVehicle.Get();
  // Before the spawn event there is no vehicle, and the bars keep whatever they show.
  if (!vehicle) return;
  if (Slider* hp = hpSlider.Get()) hp->SetValue(vehicle->hp);
  if (Slider* armor = armorSlider.Get()) armor->SetValue(vehicle->armor);
}

void TQ_UIManager::OpenMenu(Node* activeMenu) {
  if (!activeMenu) {
    Log::Error("TQ_UIManager on '" + GetNode().Name() + "': OpenMenu without a panel: set the panel references.");
    return;
  }
  // A panel already visible returns before the others are hidden, so an options panel lying over
  // it stays open.
  if (activeMenu->ActiveInHierarchy()) return;
  // All five are hidden before the chosen one is shown, so the caller need not know which was
  // open. A new panel must be added to this list, or it will stay up beside the others. The
  // count-down display is not part of the set.
  SetActive(entrance, false);
  SetActive(gamePlay, false);
  SetActive(gameOver, false);
  SetActive(waveOver, false);
  SetActive(options, false);
  activeMenu->SetActive(true);
}

void TQ_UIManager::StartGame() {
  // The panel changes first, so handlers that run during the manager's StartGame already find the
  // in-game panel chosen.
  OpenMenu(gamePlay.Get());
  if (TQ_GamePlayManager* manager = Manager()) manager->StartGame();
}

void TQ_UIManager::PauseGame() {
  Node* panel = options.Get();
  if (!panel) {
    Log::Error("TQ_UIManager on '" + GetNode().Name() + "': no options panel to pause with: set \"options\".");
    return;
  }
  // Flipped directly and not through OpenMenu, which would hide the panel underneath. The pause
  // state is then read back from the panel, so an open panel means paused and the two cannot drift
  // apart here.
  panel->SetActive(!panel->ActiveSelf());
  if (TQ_GamePlayManager* manager = Manager()) manager->PauseGame(panel->ActiveSelf());
}

void TQ_UIManager::RestartGame() {
  // Restart, next and quit leave the panels alone and just forward the command.
  if (TQ_GamePlayManager* manager = Manager()) manager->RestartGame();
}

void TQ_UIManager::NextGame() {
  if (TQ_GamePlayManager* manager = Manager()) manager->NextGame();
}

void TQ_UIManager::QuitGame() {
  if (TQ_GamePlayManager* manager = Manager()) manager->QuitGame();
}

void TQ_UIManager::TQ_GamePlayManager_OnPlayerSpawned(TQ_PlayerManager* Player) {
  // Stored even when null, so that EveryFrame stops following an earlier vehicle.
  playerVehicle = Player;
  if (!Player) return;
  // The vehicle's values at spawn are taken as full, with the fraction dropped: 150.7 gives a
  // maximum of 150.
  if (Slider* hp = hpSlider.Get()) hp->SetMaxValue(static_cast<float>(static_cast<int>(Player->hp)));
  if (Slider* armor = armorSlider.Get()) armor->SetMaxValue(static_cast<float>(static_cast<int>(Player->armor)));
}

void TQ_UIManager::TQ_GamePlayManager_OnCountDownStarted() { SetActive(countDown, true); }

void TQ_UIManager::ShowEnemyCount(size_t index, bool resetMaximum) {
  // Asks for the instance directly, without the error of Waves(), because both callers have
  // already made that check.
  TQ_WaveManager* waves = TQ_WaveManager::Instance();
  if (!waves || index >= waves->data.size()) return;
  // With four names and three sliders, index 3 is logged and skipped while the first three are
  // still shown.
  if (index >= enemySliders.size()) {
    Log::Error("TQ_UIManager on '" + GetNode().Name() + "': the wave has " + std::to_string(waves->data.size()) +
               " enemy names but only " + std::to_string(enemySliders.size()) +
               " enemySliders: add sliders to the HUD.");
    return;
  }
  Slider* slider = enemySliders[index].Get();
  if (!slider) return;
  const TQ_EnemyData& record = waves->data[index];
  if (resetMaximum) slider->GetNode().SetActive(true);
  // The label sits below the slider, which may be inactive until now: look at hidden nodes too.
  if (TextLabel* label = slider->GetNode().FindInChildren<TextLabel>(true))
    label->SetText(record.enemyName + ": " + std::to_string(record.enemyAmount));
  // Spawns reset the maximum and kills do not, so the bar shows what is left of the amount at the
  // latest spawn: set at 12, an amount of 9 later reads 9 of 12. The maximum goes before the value
  // so that the value is set against the new range.
  if (resetMaximum) slider->SetMaxValue(static_cast<float>(record.enemyAmount));
  slider->SetValue(static_cast<float>(record.enemyAmount));
}

void TQ_UIManager::TQ_WaveManager_OnEnemySpawned(TQ_Enemy*) {
  // Hides all sliders first, and ShowEnemyCount turns on those that have a name. With five sliders
  // and three names, the last two stay hidden instead of showing an earlier wave's counts.
  for (const Handle<Slider>& slider : enemySliders)
    if (Slider* s = slider.Get()) s->GetNode().SetActive(false);
  TQ_WaveManager* waves = Waves();
  if (!waves) return;
  for (size_t i = 0; i < waves->data.size(); ++i) ShowEnemyCount(i, true);
}

void TQ_UIManager::TQ_WaveManager_OnEnemyKilled(TQ_Enemy*) {
  TQ_WaveManager* waves = Waves();
  if (!waves) return;
  // The killed enemy is not examined; each counter is read again from the wave's records.
  for (size_t i = 0; i < waves->data.size(); ++i) ShowEnemyCount(i, false);
  SetTexts(currentCoinsTexts, std::to_string(waves->score));
}

void TQ_UIManager::TQ_GamePlayManager_OnGameFinished(bool success, int playerScore, int waveScore) {
  // If the result panel is not set, OpenMenu logs it and returns, and the labels below are still
  // filled.
  OpenMenu(success ? waveOver.Get() : gameOver.Get());
  // The kill count needs the wave manager, while both coin figures come with the event and are
  // written without it.
  if (TQ_WaveManager* waves = Waves()) SetTexts(killedZombiesTexts, std::to_string(waves->killedEnemies));
  SetTexts(earnedCoinsTexts, std::to_string(playerScore));
  SetTexts(earnedWaveCoinsTexts, std::to_string(waveScore));
}

}  // namespace rr
