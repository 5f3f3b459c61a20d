#pragma once
// Runs one game of a level: spawns the chosen vehicle at the spawn point (first frame), counts down
// after StartGame, hands the vehicle to the player, and finishes the game with success or failure
// (coins, wave unlock; in the daily wave, DailyWave.h, only its date's first win pays and nothing
// unlocks). Carries out the HUD's restart, next wave, pause and quit. The five game
// events are class-level, so subscribers of any scene add their handler when enabled and remove
// it when disabled.
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Node.h"
#include "platform/engine/TypeBuilder.h"

namespace rr {

class TQ_PlayerManager;

/// The level's gameplay manager (one per level scene).
class TQ_GamePlayManager : public Component {
  RR_TYPE(TQ_GamePlayManager)
 public:
  /// Handler types of the five events.
  using onPlayerSpawned = std::function<void(TQ_PlayerManager* Player)>;
  using onCountDownStarted = std::function<void()>;
  using onGameStarted = std::function<void()>;
  using onGameFinished = std::function<void(bool success, int playerScore, int waveScore)>;
  using onGamePaused = std::function<void(bool state)>;

  /// Raised by SpawnPlayer with the new vehicle's state component.
  static inline Event<TQ_PlayerManager*> OnPlayerSpawned;
  /// Raised by StartGame once the count-down runs.
  static inline Event<> OnCountDownStarted;
  /// Raised when the count-down is over and the player drives.
  static inline Event<> OnGameStarted;
  /// Raised by FinishGame after the coins were added.
  static inline Event<bool, int, int> OnGameFinished;
  /// Raised by PauseGame with the audio pause as it now stands.
  static inline Event<bool> OnGamePaused;

  Handle<TQ_PlayerManager> playerVehicle;  ///< the vehicle spawned for this game (not authored)
  Handle<Node> spawnPoint;                 ///< where the vehicle is spawned
  bool isNight = false;                    ///< the vehicle's low beams are switched on at spawn
  int countDown = 3;                       ///< seconds of the count-down

  /// The active manager of the loaded scene (searched for again after a scene change), or null.
  static TQ_GamePlayManager* Instance();

  /// Spawns the selected vehicle at the spawn point, not yet drivable.
  void SpawnPlayer();
  /// Starts the count-down; the player drives when it is over.
  void StartGame();
  /// Ends the game: pays the score (and on success the wave bonus) and opens the next wave on success.
  void FinishGame(bool success);
  /// Loads the active scene again.
  void RestartGame();
  /// Loads the current wave's scene, unless the current wave is the last.
  void NextGame();
  /// Toggles the pause (state only changes the log line).
  void PauseGame(bool state);
  /// Loads the garage (build index 1).
  void QuitGame();

  void Created() override;
  void FirstFrame() override;

 private:
  Routine StartGameWithCountDown();
  int selectedPlayerVehicleIndex = 0;
};

}  // namespace rr
