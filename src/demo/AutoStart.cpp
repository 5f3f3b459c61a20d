#include "demo/AutoStart.h"

#include "core/TQ_GamePlayManager.h"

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
  pending.Reset();
  if (manager) manager->StartGame();
}

}  // namespace rr
