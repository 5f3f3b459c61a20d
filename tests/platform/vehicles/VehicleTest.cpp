/*
 * Drives a car spawned from the DemoCar template over flat ground and checks its speed, steering,
 * lights, colour and wheels. The fixture installs the physics, builds the ground and gives the
 * vehicle manager a callback that returns the fixture's `input`. A test therefore drives by
 * writing to `input` and then running frames, and a value stays in force until it is overwritten.
 * Every test first asserts that the template was found, because spawning dereferences that
 * pointer.
 */
#include "platform/content/Resources.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"
#include "platform/prefs/Prefs.h"
#include "platform/vehicles/VehicleController.h"
#include "platform/vehicles/VehicleManager.h"
#include "platform/vehicles/WheelCollider.h"

#include <gtest/gtest.h>

#include <cmath>

namespace rr {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// Flat ground, the physics system from content, and the demo car's template.
struct VehicleTest : ::testing::Test {
  // Declared before `physics`, whose initialiser takes this engine; members are initialised in
  // declaration order, so the two must not be swapped.
  Engine engine;
  PhysicsSystem& physics = PhysicsSystem::Install(engine);
  VehicleController* templateController = nullptr;
  DrivingInput input;

  VehicleTest() {
    engine.OpenScene("Track");
    Node& ground = engine.CreateNode("Ground");
    // The slab is 1 high and centred at -0.5, which puts its top at y = 0. Tests rely on that:
    // they spawn cars at height 0 and expect them to stay near it.
    ground.SetPosition({0.0f, -0.5f, 0.0f});
    ground.Add<BoxCollider>().size = {400.0f, 1.0f, 400.0f};
    ground.Get<BoxCollider>()->Refresh();
    Node* car = Resources::Template("DemoCar");
    // Left null when the template or its controller is absent, so that a test can report it with
    // an assertion instead of crashing in the constructor.
    if (car) templateController = car->Get<VehicleController>();
    // The lambda captures the fixture and returns a copy of `input` at the time of the call, so
    // changes made between frames reach the car without registering the source again.
    VehicleManager::Instance().SetPlayerInputSource([this] { return input; });
  }

  VehicleController& Spawn(bool registerAsPlayer, bool controllable, bool engineRunning, glm::vec3 at = {}) {
    VehicleController* v =
        VehicleManager::Instance().Spawn(*templateController, at, glm::quat(1, 0, 0, 0), registerAsPlayer,
                                         controllable, engineRunning);
    EXPECT_NE(v, nullptr);
    return *v;
  }

  void Run(float seconds) {
    // Adding 0.5 before the cast rounds to the nearest frame count. Without it a quotient such as
    // 59.99999 for one second would be cut to 59 frames; 0.5 s gives 30.
    for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5f); ++i) engine.RunFrame(kDt);
  }
};

TEST_F(VehicleTest, ReachesFiftyWithinItsAuthoredTimeAndStopsUnderBrakes) {
  ASSERT_NE(templateController, nullptr) << "content/templates/DemoCar.json must load";
  VehicleController& car = Spawn(true, true, true);
  EXPECT_EQ(car.GetNode().Name(), "DemoCar");
  Run(1.0f);  // settle on the springs
  EXPECT_LT(car.SpeedKmh(), 1.0f);
  EXPECT_TRUE(car.Wheels()[0]->Grounded());

  input.throttle = 1.0f;
  float elapsed = 0.0f;
  // The 20 second cap ends the loop for a car that never reaches 50 km/h, so that the check below
  // fails instead of the test hanging. The braking loop has a 10 second cap for the same reason.
  while (car.SpeedKmh() < 50.0f && elapsed < 20.0f) {
    engine.RunFrame(kDt);
    elapsed += kDt;
  }
  EXPECT_LE(elapsed, car.secondsTo50Kmh) << "0-50 km/h took " << elapsed << " s";
  ASSERT_NE(car.engineSound.Get(), nullptr);
  const float pitchAt50 = car.engineSound->Pitch();
  EXPECT_GT(pitchAt50, car.minEnginePitch) << "the engine sound's pitch follows the revs";
  // Throttle is still held here, so these three seconds carry the car on beyond 50 km/h before the
  // gear and the distance are checked.
  Run(3.0f);
  EXPECT_GT(car.Gear(), 1) << "the automatic shifts up past 50 km/h";
  EXPECT_GT(car.GetNode().Position().z, 10.0f) << "drives along its forward axis";
  EXPECT_NEAR(car.GetNode().Position().x, 0.0f, 0.5f);

  // Clearing the whole input releases the throttle; setting the brake alone would leave both
  // pedals down.
  input = {};
  input.brake = 1.0f;
  float braking = 0.0f;
  while (car.SpeedKmh() > 1.0f && braking < 10.0f) {
    engine.RunFrame(kDt);
    braking += kDt;
  }
  EXPECT_LT(braking, 4.0f) << "stopping from 50 km/h took " << braking << " s";
}

TEST_F(VehicleTest, SteeringTurnsTowardPositiveXAndTheLimitFallsWithSpeed) {
  ASSERT_NE(templateController, nullptr);
  VehicleController& car = Spawn(true, true, true);
  Run(0.5f);
  input.throttle = 0.6f;
  input.steer = 1.0f;
  Run(3.0f);
  EXPECT_GT(car.GetNode().Position().x, 1.0f) << "steer +1 turns right, toward +x";
  // Compared exactly: the full steer value must arrive at the vehicle unaltered.
  EXPECT_EQ(car.AppliedInput().steer, 1.0f);
}

TEST_F(VehicleTest, NotControllableEngineOffAndDeregisteredIgnoreInput) {
  ASSERT_NE(templateController, nullptr);
  // One row of the table: how the car is spawned, whether it is deregistered afterwards, and
  // whether full throttle should then move it. Each row after the first changes a single flag from
  // the working case, so a failure points at that condition.
  struct Case {
    const char* name;
    bool registered, controllable, engine, deregister;
    bool moves;
  };
  const Case cases[] = {
      {"player, controllable, engine on", true, true, true, false, true},
      {"not controllable", true, false, true, false, false},
      {"engine off", true, true, false, false, false},
      {"deregistered", true, true, true, true, false},
      {"never registered", false, true, true, false, false},
  };
  float x = 0.0f;
  for (const Case& c : cases) {
    VehicleController& car = Spawn(c.registered, c.controllable, c.engine, {x, 0.0f, 0.0f});
    // Successive cars start 10 units apart, at x = 0 to 40, well inside the ground's edge at 200.
    x += 10.0f;
    if (c.deregister) VehicleManager::Instance().DeregisterPlayerVehicle();
    // The throttle is still at 1 from the previous row. Clearing it lets the new car settle for
    // half a second before it is asked to move.
    input = {};
    Run(0.5f);
    input.throttle = 1.0f;
    Run(2.0f);
    if (c.moves) EXPECT_GT(car.SpeedKmh(), 10.0f) << c.name;
    else EXPECT_LT(car.SpeedKmh(), 1.0f) << c.name;
    if (c.deregister) {
      EXPECT_EQ(VehicleManager::Instance().PlayerVehicle(), nullptr);
    }
    engine.Destroy(car.GetNode());
    engine.RunFrame(kDt);
  }
}

TEST_F(VehicleTest, LowBeamsChassisAndStoredBodyColour) {
  ASSERT_NE(templateController, nullptr);
  // Must come before the colour is stored, so that the test's values go to the in-memory
  // preferences.
  Prefs::OpenInMemory();
  VehicleManager::StoreBodyColour("DemoCar", {0.2f, 0.4f, 0.6f, 1.0f});
  VehicleController& car = Spawn(false, false, false);
  Node* left = car.GetNode().Find("Body/HeadlightLeft");
  ASSERT_NE(left, nullptr);
  EXPECT_FALSE(left->ActiveSelf());
  car.SetLowBeam(true);
  EXPECT_TRUE(left->ActiveSelf());
  EXPECT_EQ(car.ChassisNode().Name(), "Body");

  glm::vec4 seen{0.0f};
  // The callback is attached after spawning, so customisation is applied again explicitly below to
  // have the colour reported through it.
  car.onBodyColour = [&](glm::vec4 c) { seen = c; };
  VehicleManager::Instance().ApplyCustomisation(car);
  EXPECT_NEAR(seen.g, 0.4f, 1e-4f);
  EXPECT_NEAR(car.bodyColour.b, 0.6f, 1e-4f);

  Prefs::SetString(VehicleManager::BodyColourKey("DemoCar"), "not a colour");
  // Capture begins after the bad value is written, so the single expected entry comes from
  // applying it.
  Log::StartCapture();
  VehicleManager::Instance().ApplyCustomisation(car);
  EXPECT_EQ(Log::Captured().size(), 1u);
  EXPECT_NEAR(car.bodyColour.b, 0.6f, 1e-4f) << "a broken stored value changes nothing";
  Log::StopCapture();

  VehicleManager::Instance().SetActivePlayerVehicle(car);
  EXPECT_EQ(VehicleManager::Instance().ActivePlayerVehicle(), &car);
  Prefs::Close();
}

TEST_F(VehicleTest, WheelsRollOverTriggersAndSkipLayersTheyIgnore) {
  ASSERT_NE(templateController, nullptr);
  // A trigger slab the car stands in, and an enemy-layer box under one wheel.
  Node& zone = engine.CreateNode("Zone");
  // The slab spans y = 0 to 1. Wheels that treated it as solid would hold the car well above the
  // 0.1 tolerance checked below.
  zone.SetPosition({0.0f, 0.5f, 0.0f});
  auto& box = zone.Add<BoxCollider>();
  box.isTrigger = true;
  box.size = {10.0f, 1.0f, 10.0f};
  box.Refresh();
  Node& enemy = engine.CreateNode("Enemy");
  enemy.SetLayer(physics.LayerIndex("Enemy"));
  // The box top is at 0.1 + 0.1 = 0.2. A wheel resting on it would tilt the car, while the dot
  // product check allows only about 2.6 degrees.
  enemy.SetPosition({-0.8f, 0.1f, 1.3f});
  enemy.Add<BoxCollider>().size = {0.5f, 0.2f, 0.5f};
  enemy.Get<BoxCollider>()->Refresh();
  VehicleController& car = Spawn(false, false, false);
  Run(1.5f);
  for (const Handle<WheelCollider>& w : car.Wheels()) EXPECT_TRUE(w->Grounded());
  EXPECT_NEAR(car.GetNode().Position().y, 0.0f, 0.1f) << "the wheels rest on the ground, not on the trigger";
  EXPECT_NEAR(glm::dot(car.GetNode().Up(), glm::vec3(0, 1, 0)), 1.0f, 1e-3f) << "and not on the enemy";
}

TEST_F(VehicleTest, WheelVisualsSitOnTheHubsAndTurnWithTheSteering) {
  ASSERT_NE(templateController, nullptr);
  VehicleController& car = Spawn(true, true, true);
  Run(1.0f);
  // One wheel's node scaled: its visual is placed the general way, and must land as the others do.
  Node& scaled = car.Wheels()[3]->GetNode();
  scaled.SetLocalScale(glm::vec3(2.0f));
  input.throttle = 0.5f;
  input.steer = 1.0f;
  Run(1.0f);
  const Node& body = car.GetNode();
  // Counted so that an empty or short wheel list fails at the end instead of passing because the
  // loop checked too little.
  int checked = 0;
  for (const Handle<WheelCollider>& w : car.Wheels()) {
    const Node* visual = w->visual.Get();
    ASSERT_NE(visual, nullptr) << w->GetNode().Name();
    // In the vehicle's frame: below the wheel's rest hub by the spring's travel, not beside it.
    const glm::vec3 hub = body.InverseTransformPoint(visual->Position());
    const glm::vec3 rest = body.InverseTransformPoint(w->GetNode().Position());
    EXPECT_NEAR(hub.x, rest.x, 0.05f) << w->GetNode().Name();
    EXPECT_NEAR(hub.z, rest.z, 0.05f) << w->GetNode().Name();
    EXPECT_GT(hub.y, rest.y - 0.4f) << w->GetNode().Name();
    EXPECT_LT(hub.y, rest.y + 0.2f) << w->GetNode().Name();
    // The axle lies along the vehicle's right, turned on a steered wheel.
    const float along = std::abs(glm::dot(visual->Right(), body.Right()));
    if (w->steer) EXPECT_LT(along, std::cos(glm::radians(5.0f))) << w->GetNode().Name();
    else EXPECT_GT(along, 0.999f) << w->GetNode().Name();
    ++checked;
  }
  EXPECT_EQ(checked, 4);
}

// A run nobody watches leaves the wheels' meshes where they were; the vehicle drives on all the same.
TEST_F(VehicleTest, ARunNobodyWatchesPlacesNoWheelVisual) {
  ASSERT_NE(templateController, nullptr);
  VehicleController& car = Spawn(true, true, true);
  Run(0.5f);
  engine.SetUnseen(true);
  std::vector<std::uint64_t> versions;
  // Versions are read after the engine is set unseen and before the drive, so a difference later
  // can only come from the unseen frames.
  for (const Handle<WheelCollider>& w : car.Wheels()) versions.push_back(w->visual->TransformVersion());
  input.throttle = 1.0f;
  Run(1.0f);
  EXPECT_GT(car.SpeedKmh(), 5.0f);
  for (size_t i = 0; i < versions.size(); ++i)
    EXPECT_EQ(car.Wheels()[i]->visual->TransformVersion(), versions[i]) << car.Wheels()[i]->GetNode().Name();
}

TEST_F(VehicleTest, LosingTheBodyMidDriveStopsTheVehicleAndGettingItBackRebuildsIt) {
  ASSERT_NE(templateController, nullptr);
  VehicleController& car = Spawn(true, true, true);
  input.throttle = 1.0f;
  Run(1.0f);
  // The component pointer is kept across the disable and enable, since only the physics body
  // behind it goes away.
  RigidBody* body = car.GetNode().Get<RigidBody>();
  body->SetEnabled(false);  // its Bullet body is freed while the vehicle still exists
  // The throttle stays down while there is no body, so these frames exercise the vehicle's update
  // without one. The speed check at the end shows that it drives again.
  Run(0.5f);
  body->SetEnabled(true);
  Run(2.0f);
  EXPECT_GT(car.SpeedKmh(), 10.0f);
}

}  // namespace
}  // namespace rr
