#pragma once
// The HUD of a level: the entrance panel before the start, the in-game panel (health and armor
// bars, a counter per enemy name, running points, the wave), the success and failure result
// panels, and the options panel that the pause button flips over them. It follows the game only
// through the game and wave events, and turns button presses into gameplay-manager commands.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Node.h"
#include "platform/engine/TypeBuilder.h"

namespace rr {

class Slider;
class TextLabel;
class TQ_Enemy;
class TQ_PlayerManager;

/// The in-level HUD manager.
class TQ_UIManager : public Component {
  RR_TYPE(TQ_UIManager)
 public:
  Handle<Node> entrance;   ///< shown before the game starts
  Handle<Node> gamePlay;   ///< shown while playing
  Handle<Node> gameOver;   ///< result panel after a failure
  Handle<Node> waveOver;   ///< result panel after a success
  Handle<Node> options;    ///< flipped on and off by the pause button
  std::vector<Handle<TextLabel>> waveTexts;             ///< "Wave N"
  std::vector<Handle<TextLabel>> killedZombiesTexts;    ///< enemies killed, at the finish
  std::vector<Handle<TextLabel>> earnedWaveCoinsTexts;  ///< wave bonus, at the finish
  std::vector<Handle<TextLabel>> earnedCoinsTexts;      ///< points of the game, at the finish
  std::vector<Handle<TextLabel>> currentCoinsTexts;     ///< running points, at each kill
  std::vector<Handle<Slider>> enemySliders;  ///< one per enemy name of a wave, each with a label below it
  Handle<Slider> hpSlider;                   ///< vehicle health
  Handle<Slider> armorSlider;                ///< vehicle armor
  Handle<Node> countDown;                    ///< count-down display (optional)

  /// The vehicle of this game, once spawned.
  TQ_PlayerManager* PlayerVehicle() const;

  /// Shows one panel and hides the others, unless it is already shown.
  void OpenMenu(Node* activeMenu);
  /// Start button: the in-game panel, then the count-down.
  void StartGame();
  /// Pause button: flips the options panel and toggles the game's pause.
  void PauseGame();
  /// Restart button.
  void RestartGame();
  /// Next-wave button.
  void NextGame();
  /// Quit button.
  void QuitGame();

  void Enabled() override;
  void FirstFrame() override;
  void EveryFrame() override;
  void Disabled() override;

 private:
  void TQ_GamePlayManager_OnPlayerSpawned(TQ_PlayerManager* Player);
  void TQ_GamePlayManager_OnCountDownStarted();
  void TQ_GamePlayManager_OnGameFinished(bool success, int playerScore, int waveScore);
  void TQ_WaveManager_OnEnemySpawned(TQ_Enemy* enemy);
  void TQ_WaveManager_OnEnemyKilled(TQ_Enemy* enemy);
  void ShowEnemyCount(size_t index, bool resetMaximum);

  Handle<TQ_PlayerManager> playerVehicle;
};

}  // namespace rr
