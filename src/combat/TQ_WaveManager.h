#pragma once
// One per level scene. When the game starts it spawns the current wave's roster (in the daily
// wave, DailyWave.h, the day's roster at the day's walking speed) at random points
// of the spawn areas, counts the living enemies per name for the HUD, counts kills and points,
// and finishes the game with success once every spawned enemy has been killed.
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "core/TQ_EnemyData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Handle.h"
#include "platform/engine/TypeBuilder.h"

namespace rr {

class BoxCollider;
class TQ_Enemy;

/// The wave manager of a level.
class TQ_WaveManager : public Component {
  RR_TYPE(TQ_WaveManager)
 public:
  /// Handler type of OnEnemySpawned.
  using onEnemySpawned = std::function<void(TQ_Enemy* enemy)>;
  /// Handler type of OnEnemyKilled.
  using onEnemyKilled = std::function<void(TQ_Enemy* enemy)>;
  /// Raised once after the spawn, with one of the spawned enemies (read `data` for the counts).
  static inline Event<TQ_Enemy*> OnEnemySpawned;
  /// Raised on every kill, with the enemy killed, after the counts have changed.
  static inline Event<TQ_Enemy*> OnEnemyKilled;

  std::vector<Handle<BoxCollider>> spawnableAreas;  ///< where enemies appear; at least one
  int score = 0;                                    ///< points of the enemies killed this game
  int killedEnemies = 0;                            ///< enemies killed this game
  int totalEnemies = 0;                             ///< enemies spawned this game
  std::vector<TQ_EnemyData> data;                   ///< living enemies per distinct name

  /// The manager of the loaded scene (cached; searched for again once it is gone), or null.
  static TQ_WaveManager* Instance();
  /// The wave being played (TQ_API::GetLatestWave).
  int currentWave() const;
  /// Called by an enemy once, when it dies.
  void EnemyKiled(TQ_Enemy* killedEnemy);

  void Enabled() override;
  void Disabled() override;

 private:
  void TQ_GamePlayManager_OnGameStarted();
  static std::vector<std::string> RemoveDuplicates(const std::vector<std::string>& names);
  glm::vec3 GetRandomPosition();
};

}  // namespace rr
