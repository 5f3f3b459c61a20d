#pragma once
// The story of one run for the result panels. It follows the game's events: how long the wave
// ran (game time, so a pause does not count), what hurt the vehicle and how much (each zombie
// kind's blows, thrown objects, collisions, from DamageHooks), what killed each zombie (a weapon
// or ramming) and how many were left. When the game finishes it stores the wave's bests
// (WaveBests) and writes the report: after a wreck the damage by source, the time, the zombies
// left and one tip drawn from them; after a win the kills by weapon and by ramming, the time and
// the best time.
#include <map>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/TypeBuilder.h"

namespace rr {

class TextLabel;
class TQ_Enemy;

/// Keeps the run's figures and fills the report labels of the result panels.
class RunReport : public Component {
  RR_TYPE(RunReport)
 public:
  std::vector<Handle<TextLabel>> lossTexts;  ///< the report after a wreck
  std::vector<Handle<TextLabel>> tipTexts;   ///< the tip after a wreck
  std::vector<Handle<TextLabel>> winTexts;   ///< the report after a win

  /// What one run took and did, in the order things happened.
  struct Figures {
    float seconds = 0.0f;
    int left = 0;
    std::vector<std::pair<std::string, float>> damage;  ///< source, health + armor lost
    std::vector<std::pair<std::string, int>> kills;     ///< weapon name or "Ramming", kills
  };
  /// The figures of the running or last game.
  const Figures& Current() const { return figures_; }
  /// The report after a wreck, one line per source, biggest first.
  static std::string LossText(const Figures& f);
  /// The one tip a wreck's figures point to.
  static std::string Tip(const Figures& f);
  /// The report after a win; `bestTime` below 0 means none stored before, `newBest` this one is.
  static std::string WinText(const Figures& f, float bestTime, bool newBest);
  /// Stem of the store keys of the wave being played (the daily wave sets its own).
  static inline std::string waveStemOverride;

  void Enabled() override;
  void Disabled() override;
  void EveryFrame() override;

 private:
  void TQ_GamePlayManager_OnGameStarted();
  void TQ_GamePlayManager_OnGameFinished(bool success, int playerScore, int waveScore);
  void TQ_WaveManager_OnEnemyKilled(TQ_Enemy* enemy);
  void DamageHooks_OnVehicleHurt(const std::string& source, float health, float armor);

  Figures figures_;
  bool running_ = false;
};

}  // namespace rr
