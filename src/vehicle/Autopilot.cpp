/*
 * Each frame turns the state of the player's vehicle and the living enemies into a view, lets the
 * brain answer it, and keeps the answer in `current`, which the vehicle manager reads through a
 * callback.
 */
#include "vehicle/Autopilot.h"


#include "combat/TQ_Enemy.h"
#include "core/AutoStart.h"
#include "core/TQ_GamePlayManager.h"
#include "platform/engine/Time.h"
#include "platform/vehicles/VehicleController.h"
#include "platform/vehicles/VehicleManager.h"
#include "vehicle/TQ_PlayerManager.h"

namespace rr {

Autopilot& Autopilot::Install(Engine& engine) {
  AutoStart::Install(engine);
  if (auto* existing = engine.GetSystem<Autopilot>()) return *existing;
  return engine.AddSystem<Autopilot>();
}

void Autopilot::BeginFrame() {
  // Cleared first, so each early return below leaves default input instead of last frame's.
  current = {};
  VehicleManager* manager = VehicleManager::Find();
  // Hooks a manager once; a different manager found later gets its own hook.
  if (manager && feeding.Get() != manager) {
    feeding = manager;
    manager->SetPlayerInputSource([this] { return current; });
  }
  TQ_GamePlayManager* game = TQ_GamePlayManager::Instance();
  TQ_PlayerManager* player = game ? game->playerVehicle.Get() : nullptr;
  if (!player) return;
  Node& car = player->GetNode();
  // Until the count-down hands the vehicle over, there is nothing to drive.
  if (!manager || manager->PlayerVehicle() != car.Get<VehicleController>()) {
    // A fresh brain drops leftover reversing and stuck timers before the next drive.
    brain = AutopilotBrain();
    return;
  }
  AutopilotView view;
  view.position = car.Position();
  view.forward = car.Forward();
  if (auto* controller = car.Get<VehicleController>()) view.speedKmh = controller->SpeedKmh();
  view.dt = Time::Delta();
  if (Node* spawn = game->spawnPoint.Get()) view.home = spawn->Position();
  for (TQ_Enemy* e : Engine::Current().FindAll<TQ_Enemy>())
    if (!e->died) view.targets.push_back(e->GetNode().Position());
  current = brain.Step(view);
}

}  // namespace rr
