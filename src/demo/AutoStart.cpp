/*
 * Starts each level without a button press. The spawn event only notes the current gameplay
 * manager in a handle. The next BeginFrame takes it and starts the level through the HUD, or on
 * the manager itself when no enabled HUD is found.
 */
#include "demo/AutoStart.h"

#include "core/TQ_GamePlayManager.h"
#include "hud/TQ_UIManager.h"

namespace rr {

AutoStart::AutoStart() {
  TQ_GamePlayManager::OnPlayerSpawned.Add(this, &AutoStart::TQ_GamePlayManager_OnPlayerSpawned);
}

AutoStart::~AutoStart() {
  TQ_GamePlayManager::OnPlayerSpawned.Remove(this, &AutoStart::TQ_GamePlayManager_OnPlayerSpawned);
}

AutoStart& AutoStart::Install(Engine& engine) {
  if (AutoStart* existing = engine.GetSystem<AutoStart>()) return *existing;
  return engine.AddSystem<AutoStart>();
}

void AutoStart::TQ_GamePlayManager_OnPlayerSpawned(TQ_PlayerManager*) { pending = TQ_GamePlayManager::Instance(); }

void AutoStart::BeginFrame() {
  TQ_GamePlayManager* manager = pending.Get();
  // Cleared before starting, so one spawn leads to one start.
  pending.Reset();
  if (manager) PressStart(*manager);
}

void AutoStart::PressStart(TQ_GamePlayManager& manager) {
  TQ_UIManager* hud = Engine::Current().FindFirst<TQ_UIManager>();
  if (hud && hud->IsActiveAndEnabled()) hud->StartGame();
  else manager.StartGame();
}

}  // namespace rr
