#include "demo/Autopilot.h"

#include "combat/TQ_Enemy.h"
#include "demo/AutoStart.h"
#include "core/TQ_GamePlayManager.h"
#include "platform/engine/Time.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicles/VehicleController.h"
#include "platform/vehicles/VehicleManager.h"
#include "vehicle/TQ_PlayerManager.h"

namespace rr {
namespace {

// Lighter bodies (barrels, crates) are knocked aside; heavier, fixed or kinematic ones stop the car.
constexpr float kSolidMassKg = 250.0f;

LayerMask SolidLayers(const PhysicsSystem& physics) {
  LayerMask mask = LayerMask::Nothing();
  for (const char* name : {"Default", "Prop"}) mask = mask.With(physics.LayerIndex(name));
  return mask;
}

// Metres to the first solid along a ray, or `length` when none; slopes one can drive up are open.
float FreeRoom(PhysicsSystem& physics, LayerMask solids, glm::vec3 from, glm::vec3 direction, float length,
               const glm::vec3& up) {
  auto hit = physics.RayCast(from, direction, length, solids);
  if (!hit) return length;
  if (glm::dot(hit->normal, up) > 0.7f) return length;
  if (hit->body && !hit->body->isKinematic && hit->body->mass < kSolidMassKg) return length;
  return hit->distance;
}

}  // namespace

Autopilot& Autopilot::Install(Engine& engine) {
  AutoStart::Install(engine);
  if (auto* existing = engine.GetSystem<Autopilot>()) return *existing;
  return engine.AddSystem<Autopilot>();
}

void Autopilot::BeginFrame() {
  current = {};
  VehicleManager* manager = VehicleManager::Find();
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
    brain = AutopilotBrain();
    return;
  }
  // The view is kept from frame to frame for its storage; everything in it is set again here.
  AutopilotView& view = view_;
  view.targets.clear();
  view.position = car.Position();
  view.forward = car.Forward();
  auto* controller = car.Get<VehicleController>();
  view.speedKmh = controller ? controller->SpeedKmh() : 0.0f;
  view.dt = Time::Delta();
  view.up = car.Up();
  view.home = glm::vec3(0.0f);
  if (Node* spawn = game->spawnPoint.Get()) view.home = spawn->Position();
  for (TQ_Enemy* e : Engine::Current().FindAll<TQ_Enemy>())
    if (!e->died) view.targets.push_back(e->GetNode().Position());
  // Rays from bumper height at the nose, so the car's own body and the ground stay out of them.
  struct Rays {
    const AutopilotView& view;
    PhysicsSystem* physics;
    glm::vec3 nose, right;
    LayerMask solids;
  };
  PhysicsSystem* physics = PhysicsSystem::Find();
  const Rays rays{view, physics, view.position + view.up * 0.7f + view.forward * 2.0f, car.Right(),
                  physics ? SolidLayers(*physics) : LayerMask::Nothing()};
  // One pointer captured: the function holds it without a heap block of its own each frame.
  if (physics)
    view.isBlocked = [&rays](std::size_t i) {
      const AutopilotView& v = rays.view;
      const glm::vec3& t = v.targets[i];
      // The brain never charges a zombie beyond its charge range: such a one needs no rays.
      const glm::vec2 flat(t.x - v.position.x, t.z - v.position.z);
      if (glm::length(flat) >= AutopilotBrain::kChargeRange + 1.0f) return false;
      // Down the middle and along both flanks: the car is wider than a ray.
      for (float side : {0.0f, -1.0f, 1.0f}) {
        glm::vec3 from = rays.nose + rays.right * side;
        glm::vec3 to = t + v.up * 0.7f + rays.right * side - from;
        float d = glm::length(to);
        if (d > 1.0f && FreeRoom(*rays.physics, rays.solids, from, to / d, d, v.up) < d - 1.0f) return true;
      }
      return false;
    };
  const float lookAhead = AutopilotBrain::kTurnRoomMetres + 1.0f;
  // Only a run out already under way asks how much room lies ahead: no ray the rest of the time.
  view.roomAhead = lookAhead;
  if (physics && brain.CurrentMode() == AutopilotBrain::Mode::RunOut)
    view.roomAhead = FreeRoom(*physics, rays.solids, rays.nose, view.forward, lookAhead, view.up);
  current = brain.Step(view);
  view.isBlocked = nullptr;  // it points at this frame's rays
}

}  // namespace rr
