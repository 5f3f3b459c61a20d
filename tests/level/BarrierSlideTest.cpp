// The levels' low barriers (the Pass's guard rails, the highway's end walls, the town's
// barricades) hold every vehicle as a 5 m wall on the same footprint does: driven at one at a
// slant with the throttle held, the vehicle glances off or slides along it and never climbs onto
// it. Barriers lower than a car's flank (0.9 and 1.2 m) let the body's lower edge and the wheels
// ride up: the car hung on the rail, rolled on it or came down on its far side. And along every
// level's outer walls a vehicle slides on: nothing stands in its way there (the port's bollards,
// 0.9 m from its fence, stopped every car and rolled some).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "combat/TQ_WaveManager.h"
#include "core/TQ_API.h"
#include "core/TQ_GamePlayManager.h"
#include "level/TQ_PropsManager.h"
#include "platform/content/Resources.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneSystem.h"
#include "platform/vehicles/VehicleController.h"
#include "platform/vehicles/VehicleManager.h"
#include "vehicle/TQ_PlayerManager.h"

namespace rr::test {
namespace {

struct BarrierCase {
  const char* scene;
  const char* barrier;  // node path of a long box collider standing on the ground
  bool bothSides;       // the vehicle can reach its far side too
};

// What a slanted drive at a barrier did, measured until the vehicle has run past the barrier's
// end or for 1.5 s after it came up to the barrier.
struct Glance {
  float rise = 0.0f;      // most the vehicle's root rose above where it stood
  float upright = 1.0f;   // least y of its up axis
  float clearance = 1e9f; // least distance of its centre from the barrier's face, on its own side
  float slid = 0.0f;      // distance along the barrier covered after coming up to it
};

constexpr float kFrame = 1.0f / 60.0f;

// Drives vehicle `vehicleIndex` of the vehicle list along barrier `c`, turned `degrees` toward it,
// at `kmh`, throttle held and no steering, from the level's side of it (`near`) or the far side;
// `asWall` first raises the barrier to a 5 m wall on the same footprint.
Glance DriveAlong(const BarrierCase& c, int vehicleIndex, float degrees, float kmh, bool near, bool asWall) {
  Resources::SetContentDirectory(std::string(RR_SOURCE_DIR) + "/content");
  Prefs::OpenInMemory();
  Prefs::SetInt(TQ_API::kSelectedVehicleKey, vehicleIndex);
  Log::StartCapture();
  Random::Seed(1);  // the level's own random choices (its debris, say) the same in every run
  Glance g;
  {
    Engine engine;
    PhysicsSystem::Install(engine);
    EXPECT_TRUE(Scenes::System().LoadNow(c.scene));
    TQ_GamePlayManager* manager = TQ_GamePlayManager::Instance();
    Node* barrier = engine.ActiveScene() ? engine.ActiveScene()->Find(c.barrier) : nullptr;
    EXPECT_NE(barrier, nullptr) << c.barrier;
    BoxCollider* box = barrier ? barrier->Get<BoxCollider>() : nullptr;
    EXPECT_NE(box, nullptr) << c.barrier << " has a box collider";
    if (!manager || !box) return g;
    if (asWall) {
      const float bottom = box->center.y - box->size.y * 0.5f;
      box->size.y = 5.0f;
      box->center.y = bottom + 2.5f;
      box->Refresh();
    }
    // The barrier in world terms: its middle, its long axis, the normal of the face met.
    const glm::vec3 middle = barrier->Position() + box->center;
    const bool alongX = box->size.x > box->size.z;
    const glm::vec3 along = alongX ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1);
    const float length = alongX ? box->size.x : box->size.z;
    const float thickness = alongX ? box->size.z : box->size.x;
    glm::vec3 outward = alongX ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
    if (glm::dot(outward, -middle) < 0.0f) outward = -outward;  // toward the level's middle
    if (!near) outward = -outward;
    const glm::vec3 face = middle + outward * (thickness * 0.5f);
    // Aim to meet the face 2 m in from its near end (10 m into a long wall), 3 m of approach.
    const float a = glm::radians(degrees);
    const glm::vec3 heading = along * std::cos(a) - outward * std::sin(a);
    const glm::vec3 meet = face - along * std::min(length * 0.5f - 2.0f, 10.0f) + outward * 1.2f;
    const glm::vec3 start = meet - heading * (3.0f / std::sin(a));
    manager->spawnPoint->SetPosition(glm::vec3(start.x, 0.2f, start.z));
    manager->spawnPoint->SetEulerAngles(glm::vec3(0, glm::degrees(std::atan2(heading.x, heading.z)), 0));
    // Only the barrier: zombies and scattered props would be run into on the way.
    if (Component* waves = engine.FindFirst<TQ_WaveManager>()) waves->SetEnabled(false);
    if (Component* props = engine.FindFirst<TQ_PropsManager>()) props->SetEnabled(false);
    engine.RunFrame(kFrame);
    Handle<TQ_PlayerManager> vehicle = manager->playerVehicle;
    EXPECT_TRUE(vehicle);
    if (!vehicle) return g;
    VehicleManager::Instance().SetPlayerInputSource([]() {
      DrivingInput in;
      in.throttle = 1.0f;
      return in;
    });
    manager->StartGame();
    for (int i = 0; i < 60 * 5 && !Log::Contains("Started Game"); ++i) engine.RunFrame(kFrame);
    Node& car = vehicle->GetNode();
    const float restY = car.Position().y;
    car.Get<RigidBody>()->SetVelocity(heading * (kmh / 3.6f));
    const float end = glm::dot(middle, along) + length * 0.5f;
    float reachedAt = -1.0f;  // along the barrier, where the vehicle came within a car's width
    for (int frame = 0, after = 0; frame < 60 * 4 && after < 90; ++frame) {
      engine.RunFrame(kFrame);
      const glm::vec3 p = car.Position();
      const float s = glm::dot(p, along);
      if (s > end) break;
      g.rise = std::max(g.rise, p.y - restY);
      g.upright = std::min(g.upright, car.Up().y);
      const float off = glm::dot(p - face, outward);
      g.clearance = std::min(g.clearance, off);
      if (reachedAt < 0.0f && off < 1.8f) reachedAt = s;
      if (reachedAt >= 0.0f) {
        g.slid = s - reachedAt;
        ++after;
      }
    }
    VehicleManager::Instance().SetPlayerInputSource({});
  }
  Log::StopCapture();
  Prefs::Close();
  return g;
}

std::string CaseName(const ::testing::TestParamInfo<BarrierCase>& info) {
  std::string name = std::string(info.param.scene) + "_" + info.param.barrier;
  std::replace(name.begin(), name.end(), '/', '_');
  return name;
}

class BarrierSlide : public ::testing::TestWithParam<BarrierCase> {};

TEST_P(BarrierSlide, HoldsEveryVehicleAsAWallOnItsFootprintDoes) {
  const BarrierCase& c = GetParam();
  for (bool near : {true, false}) {
    if (!near && !c.bothSides) continue;
    for (int vehicle = 0; vehicle < 5; ++vehicle)
      for (float degrees : {20.0f, 45.0f})
        for (float kmh : {60.0f, 90.0f}) {
          const Glance wall = DriveAlong(c, vehicle, degrees, kmh, near, true);
          const Glance g = DriveAlong(c, vehicle, degrees, kmh, near, false);
          const std::string what = std::string(c.barrier) + (near ? "" : " (far side)") + ", vehicle " +
                                   std::to_string(vehicle) + " at " + std::to_string(int(degrees)) + " degrees, " +
                                   std::to_string(int(kmh)) + " km/h";
          // A hard hit bounces and rolls a car against a cliff too; the barrier may not add to it.
          EXPECT_LE(g.rise, wall.rise + 0.15f) << what << ": rode up on it";
          EXPECT_GE(g.upright, wall.upright - 0.1f) << what << ": rolled on it";
          EXPECT_GE(g.clearance, wall.clearance - 0.15f) << what << ": its centre came over the barrier";
          EXPECT_GE(g.slid, wall.slid - 2.0f) << what << ": held at it";
        }
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, BarrierSlide,
                         ::testing::Values(BarrierCase{"Pass", "Barriers/Rail0", true},
                                           BarrierCase{"Pass", "Barriers/Rail3", true},
                                           BarrierCase{"Highway", "Bounds/North", false},
                                           BarrierCase{"Town", "Barricades/East", false}),
                         CaseName);

class WallSlide : public ::testing::TestWithParam<BarrierCase> {};

TEST_P(WallSlide, EveryVehicleSlidesOnAlongItUpright) {
  const BarrierCase& c = GetParam();
  for (int vehicle : {0, 2, 4})  // the smallest, the lowest and the biggest
    for (float kmh : {60.0f, 90.0f}) {
      const Glance g = DriveAlong(c, vehicle, 20.0f, kmh, true, false);
      const std::string what = std::string(c.scene) + " " + c.barrier + ", vehicle " + std::to_string(vehicle) + " at " +
                               std::to_string(int(kmh)) + " km/h";
      // A bare wall: at most 0.22 m of rise, 14 degrees of roll, and 27 m slid in 1.5 s.
      EXPECT_LE(g.rise, 0.35f) << what << ": rode up on something";
      EXPECT_GE(g.upright, 0.9f) << what << ": rolled";
      EXPECT_GE(g.slid, 15.0f) << what << ": held up along the wall";
    }
}

INSTANTIATE_TEST_SUITE_P(
    OuterWalls, WallSlide,
    ::testing::Values(BarrierCase{"Highway", "Bounds/East", false}, BarrierCase{"Highway", "Bounds/West", false},
                      BarrierCase{"Highway", "Bounds/North", false}, BarrierCase{"Highway", "Bounds/South", false},
                      BarrierCase{"Farm", "Fence/North", false}, BarrierCase{"Farm", "Fence/South", false},
                      BarrierCase{"Farm", "Fence/East", false}, BarrierCase{"Farm", "Fence/West", false},
                      BarrierCase{"Port", "Walls/North", false}, BarrierCase{"Port", "Walls/South", false},
                      BarrierCase{"Port", "Walls/East", false}, BarrierCase{"Port", "Walls/West", false},
                      BarrierCase{"Pass", "CliffWest", false}, BarrierCase{"Pass", "CliffEast", false},
                      BarrierCase{"Pass", "NorthWall", false}, BarrierCase{"Pass", "SouthWall", false},
                      BarrierCase{"Fairground", "Walls/North", false}, BarrierCase{"Fairground", "Walls/South", false},
                      BarrierCase{"Fairground", "Walls/East", false}, BarrierCase{"Fairground", "Walls/West", false}),
    CaseName);

}  // namespace
}  // namespace rr::test
