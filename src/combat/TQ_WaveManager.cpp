/*
 * Turns the start of the game into a set of live enemies and their deaths into a win. The started
 * event, heard while the component is enabled, leads to one handler that picks a roster,
 * instantiates its units at random points and fills `data` with a count per name. Each death then
 * comes in through EnemyKiled, which lowers those counts and compares the kills with totalEnemies.
 * That total must therefore count only nodes that can report a death.
 */
#include "combat/TQ_WaveManager.h"

#include "combat/SpawnAreaBounds.h"
#include "combat/TQ_Enemy.h"
#include "core/DailyWave.h"
#include "core/TQ_API.h"
#include "core/TQ_GamePlayManager.h"
#include "core/TQ_Waves.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/SingleInstance.h"
#include "platform/physics/BoxCollider.h"

namespace rr {

void TQ_WaveManager::Describe(TypeBuilder<TQ_WaveManager>& t) {
  t.Field("spawnableAreas", &TQ_WaveManager::spawnableAreas)
      .Field("score", &TQ_WaveManager::score)
      .Field("killedEnemies", &TQ_WaveManager::killedEnemies)
      .Field("totalEnemies", &TQ_WaveManager::totalEnemies)
      .Field("data", &TQ_WaveManager::data);
}
RR_REGISTER(TQ_WaveManager)

TQ_WaveManager* TQ_WaveManager::Instance() { return SingleInstance<TQ_WaveManager>::Get(); }

int TQ_WaveManager::currentWave() const { return TQ_API::GetLatestWave(); }

// The event is handed this object's address, so Disabled has to take the same pair out again.
void TQ_WaveManager::Enabled() {
  TQ_GamePlayManager::OnGameStarted.Add(this, &TQ_WaveManager::TQ_GamePlayManager_OnGameStarted);
}

void TQ_WaveManager::Disabled() {
  TQ_GamePlayManager::OnGameStarted.Remove(this, &TQ_WaveManager::TQ_GamePlayManager_OnGameStarted);
}

void TQ_WaveManager::TQ_GamePlayManager_OnGameStarted() {
  TQ_Waves* waves = TQ_Waves::Instance();
  if (!waves) return;  // required content; its loader has logged why it is missing
  int index = TQ_API::GetLatestWave();
  // This test comes before the daily plan is looked up, so a daily game also needs a latest wave
  // that exists.
  if (index < 0 || index >= static_cast<int>(waves->wave.size())) {
    Log::Error("TQ_WaveManager: wave " + std::to_string(index) + " is not in TQ_Waves (" +
               std::to_string(waves->wave.size()) + " waves); add waves to content/assets/TQ_Waves.json");
    return;
  }
  // The daily wave brings its own roster and walking speed; the level is the same.
  const DailyWave::Plan* daily = DailyWave::Active();
  const std::vector<TQ_WaveUnit>& roster = daily ? daily->roster : waves->wave[static_cast<size_t>(index)].waveUnit;
  const float speedFactor = daily ? daily->MoveSpeedFactor() : 1.0f;
  const glm::quat facingBack = glm::angleAxis(glm::radians(180.0f), glm::vec3(0.0f, 1.0f, 0.0f));

  // unitNames comes from the roster and spawnedNames from the spawned components; the counts below
  // match only where both spell a name alike.
  std::vector<std::string> unitNames;
  std::vector<std::string> spawnedNames;
  TQ_Enemy* anySpawned = nullptr;
  for (const TQ_WaveUnit& unit : roster) {
    unitNames.push_back(unit.name);
    Node* enemyTemplate = unit.enemy.Get();
    // A unit with amount 0 may lack a template: the loop below then never runs, so the null
    // pointer is not dereferenced.
    if (unit.amount > 0 && !enemyTemplate) {
      Log::Error("TQ_WaveManager: wave unit '" + unit.name + "' has no enemy template; set its \"enemy\" in TQ_Waves");
      continue;
    }
    for (int i = 0; i < unit.amount; ++i) {
      Node& spawned = Engine::Current().Instantiate(*enemyTemplate, Pose{GetRandomPosition(), facingBack});
      TQ_Enemy* enemy = spawned.Get<TQ_Enemy>();
      if (!enemy) {
        // Neither counted nor left standing: nothing could ever kill it, and the wave could not
        // be won. The position is still drawn, so the other units land where they would.
        if (i == 0)
          Log::Error("TQ_WaveManager: template of wave unit '" + unit.name + "' has no TQ_Enemy at its root; its " +
                     std::to_string(unit.amount) + " spawned nodes are removed");
        Engine::Current().Destroy(spawned);
        continue;
      }
      enemy->moveSpeed *= speedFactor;
      // Its animation relay hears of it too, so the walk keeps pace with the feet.
      if (speedFactor != 1.0f)
        if (Component* relay = enemy->sendMessageComponent.Get())
          relay->GetNode().SendMessage("SetMoveSpeedFactor", speedFactor, MessageMode::ReceiverOptional);
      spawnedNames.push_back(enemy->enemyName);
      if (!anySpawned) anySpawned = enemy;
      ++totalEnemies;
    }
  }
  // Done after the loop, because GetRandomPosition reads these boxes for each spawn.
  for (const Handle<BoxCollider>& area : spawnableAreas)
    if (BoxCollider* box = area.Get()) box->GetNode().SetActive(false);

  data.clear();
  // Two units named alike share one record: 3 and 2 spawned under one name give a single amount of
  // 5.
  for (const std::string& name : RemoveDuplicates(unitNames)) {
    TQ_EnemyData record;
    record.enemyName = name;
    record.enemyAmount = static_cast<int>(std::count(spawnedNames.begin(), spawnedNames.end(), name));
    data.push_back(record);
  }
  // A wave with nothing to spawn cannot be won; the HUD is told only about a wave that has enemies.
  if (anySpawned) OnEnemySpawned.Raise(anySpawned);
  else Log::Error("TQ_WaveManager: wave " + std::to_string(index) + " spawned no enemies; give its units a positive amount");
}

std::vector<std::string> TQ_WaveManager::RemoveDuplicates(const std::vector<std::string>& names) {
  std::vector<std::string> out;
  for (const std::string& n : names)
    if (std::find(out.begin(), out.end(), n) == out.end()) out.push_back(n);
  return out;
}

glm::vec3 TQ_WaveManager::GetRandomPosition() {
  if (spawnableAreas.empty()) {
    Log::Error("TQ_WaveManager: no spawnableAreas; add at least one box collider to the wave manager");
    return glm::vec3(0.0f);
  }
  // The size is passed as the upper bound, which relies on the integer Range leaving that bound
  // out. Areas are picked by index and not weighted by their size, and the height of the result is
  // always 0.
  int index = Random::Range(0, static_cast<int>(spawnableAreas.size()));
  BoxCollider* box = spawnableAreas[static_cast<size_t>(index)].Get();
  if (!box) return glm::vec3(0.0f);
  WorldBounds bounds = BoxWorldBounds(*box);
  float x = Random::Range(bounds.min.x, bounds.max.x);
  float z = Random::Range(bounds.min.z, bounds.max.z);
  return glm::vec3(x, 0.0f, z);
}

// Needs a non-null enemy. OnEnemyKilled is raised before the win test, so the event for the last
// kill precedes the end of the game; with totalEnemies at 3, the third call finishes it.
void TQ_WaveManager::EnemyKiled(TQ_Enemy* killedEnemy) {
  ++killedEnemies;
  score += killedEnemy->points;
  for (TQ_EnemyData& record : data)
    if (record.enemyName == killedEnemy->enemyName) --record.enemyAmount;
  OnEnemyKilled.Raise(killedEnemy);
  if (killedEnemies >= totalEnemies)
    if (TQ_GamePlayManager* manager = TQ_GamePlayManager::Instance()) manager->FinishGame(true);
}

}  // namespace rr
