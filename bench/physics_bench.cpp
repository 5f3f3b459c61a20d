// Physics step cost through our layer (PhysicsSystem: nodes, components, layers, events) against
// the same bodies in bare Bullet, in the same run: zombie-sized capsules (radius 0.4, total height
// 1.8, rotation frozen) walking on a ground plane, plus one raycast vehicle. Prints the ratio.
// Each runs twice: spread out (1.1 m apart) and packed shoulder to shoulder (0.78 m apart, every
// zombie pressing on its neighbours, as a crowd round the car does): our layer keeps a crowd apart
// with its crowd pass, bare Bullet with contacts.
#include "platform/content/Resources.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicles/VehicleController.h"
#include "platform/vehicles/VehicleManager.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <tuple>
#include <memory>
#include <vector>

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr float kSpread = 1.1f;
constexpr float kPacked = 0.78f;
// (variant: 0 ours, 1 bare; packed; count) -> seconds per step
std::map<std::tuple<int, bool, int>, double> gSecondsPerStep;

// Where zombie i stands and how it walks: a slow circle around its spot, so neighbours jostle
// while the crowd keeps its density however long the benchmark runs.
glm::vec3 Spot(int i, int n, bool packed) {
  const float spacing = packed ? kPacked : kSpread;
  int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
  return {(i % side - side / 2) * spacing, 0.9f, (i / side - side / 2) * spacing + 8.0f};
}
glm::vec3 Walk(int i, long step) {
  float a = 0.7f * i + step * kDt * 1.2f;
  return glm::vec3(std::cos(a), 0.0f, std::sin(a)) * (1.0f * kDt);
}

void OurLayer(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const bool packed = state.range(1) != 0;
  rr::Engine engine;
  rr::PhysicsSystem& physics = rr::PhysicsSystem::Install(engine);
  engine.OpenScene("Bench");
  rr::Node& ground = engine.CreateNode("Ground");
  ground.SetPosition({0.0f, -0.5f, 0.0f});
  auto& g = ground.Add<rr::BoxCollider>();
  g.size = {1000.0f, 1.0f, 1000.0f};
  g.Refresh();
  std::vector<rr::Node*> zombies;
  const int enemyLayer = physics.LayerIndex("Enemy");
  for (int i = 0; i < n; ++i) {
    rr::Node& z = engine.CreateNode("Zombie");
    z.SetLayer(enemyLayer);
    z.SetPosition(Spot(i, n, packed));
    auto& rb = z.Add<rr::RigidBody>();
    rb.mass = 70.0f;
    rb.SetFreezeRotation(glm::bvec3(true));
    auto& cap = z.Add<rr::CapsuleCollider>();
    cap.radius = 0.4f;
    cap.height = 1.8f;
    cap.Refresh();
    zombies.push_back(&z);
  }
  rr::Node* car = rr::Resources::Template("DemoCar");
  if (car) rr::VehicleManager::Instance().Spawn(*car->Get<rr::VehicleController>(), {0, 0, -6}, {1, 0, 0, 0}, true, true, true);
  for (int i = 0; i < 60; ++i) engine.RunFrame(kDt);  // settle, build the vehicle
  long step = 0;
  for (auto _ : state) {
    for (int i = 0; i < n; ++i) zombies[i]->Translate(Walk(i, step), rr::Space::World);
    physics.StepPhysics(kDt);
    ++step;
  }
  state.counters["bodies"] = n;
  state.counters["packed"] = packed;
}

void BareBullet(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const bool packed = state.range(1) != 0;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
  world.setGravity(btVector3(0, -9.81f, 0));
  btBoxShape groundShape(btVector3(500, 0.5f, 500));
  btRigidBody ground(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &groundShape));
  ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
  world.addRigidBody(&ground);
  btCapsuleShape capsule(0.4f, 1.0f);
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  for (int i = 0; i < n; ++i) {
    btVector3 inertia;
    capsule.calculateLocalInertia(70.0f, inertia);
    auto body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(70.0f, nullptr, &capsule, inertia));
    glm::vec3 p = Spot(i, n, packed);
    body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
    body->setAngularFactor(btVector3(0, 0, 0));
    body->setDamping(0.0f, 0.05f);
    world.addRigidBody(body.get());
    bodies.push_back(std::move(body));
  }
  // The same car: a 1200 kg chassis box above four raycast wheels.
  btCompoundShape chassisShape;
  btBoxShape box(btVector3(0.9f, 0.4f, 2.0f));
  chassisShape.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.65f, 0)), &box);
  btVector3 inertia;
  chassisShape.calculateLocalInertia(1200.0f, inertia);
  btRigidBody chassis(btRigidBody::btRigidBodyConstructionInfo(1200.0f, nullptr, &chassisShape, inertia));
  chassis.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.3f, -6)));
  chassis.setActivationState(DISABLE_DEACTIVATION);
  world.addRigidBody(&chassis);
  btDefaultVehicleRaycaster raycaster(&world);
  btRaycastVehicle::btVehicleTuning tuning;
  btRaycastVehicle vehicle(tuning, &chassis, &raycaster);
  vehicle.setCoordinateSystem(0, 1, 2);
  for (float x : {-0.8f, 0.8f})
    for (float z : {1.3f, -1.3f}) {
      btWheelInfo& w = vehicle.addWheel(btVector3(x, 0.35f, z), btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.3f, 0.35f,
                                        tuning, z > 0);
      w.m_suspensionStiffness = 30.0f;
      w.m_wheelsDampingCompression = 2.5f;
      w.m_wheelsDampingRelaxation = 3.0f;
      w.m_frictionSlip = 2.5f;
      w.m_maxSuspensionForce = 120000.0f;
    }
  world.addAction(&vehicle);
  for (int i = 0; i < 60; ++i) world.stepSimulation(kDt, 0);
  long step = 0;
  for (auto _ : state) {
    for (int i = 0; i < n; ++i) {
      btTransform t = bodies[i]->getWorldTransform();
      glm::vec3 d = Walk(i, step);
      t.setOrigin(t.getOrigin() + btVector3(d.x, d.y, d.z));
      bodies[i]->setWorldTransform(t);
      bodies[i]->setInterpolationWorldTransform(t);
      bodies[i]->activate(true);
    }
    for (int w = 0; w < 4; ++w) vehicle.applyEngineForce(0.0f, w);
    world.stepSimulation(kDt, 0);
    ++step;
  }
  world.removeAction(&vehicle);
  for (auto& b : bodies) world.removeRigidBody(b.get());
  world.removeRigidBody(&chassis);
  world.removeRigidBody(&ground);
  state.counters["bodies"] = n;
  state.counters["packed"] = packed;
}

// Keeps each run's mean time per step for the ratio line.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration || r.iterations == 0) continue;
      int variant = r.benchmark_name().find("OurLayer") != std::string::npos ? 0 : 1;
      int count = static_cast<int>(r.counters.at("bodies").value);
      bool packed = r.counters.at("packed").value != 0.0;
      gSecondsPerStep[{variant, packed, count}] = r.real_accumulated_time / static_cast<double>(r.iterations);
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

BENCHMARK(OurLayer)->ArgsProduct({{300, 1000, 3000}, {0, 1}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BareBullet)->ArgsProduct({{300, 1000, 3000}, {0, 1}})->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (bool packed : {false, true}) {
    const char* how = packed ? "packed" : "spread";
    for (int n : {300, 1000, 3000}) {
      auto ours = gSecondsPerStep.find({0, packed, n});
      auto bare = gSecondsPerStep.find({1, packed, n});
      if (ours == gSecondsPerStep.end() || bare == gSecondsPerStep.end() || bare->second <= 0.0) continue;
      std::printf("physics step, %d capsules %s + 1 vehicle: our layer %.3f ms, bare Bullet %.3f ms, ratio %.2f\n", n,
                  how, ours->second * 1e3, bare->second * 1e3, ours->second / bare->second);
    }
    // The grid keeps one spacing at every size: a cost per body that grows here is per-body work,
    // not a denser crowd.
    auto at300 = gSecondsPerStep.find({0, packed, 300});
    auto at3000 = gSecondsPerStep.find({0, packed, 3000});
    if (at300 != gSecondsPerStep.end() && at3000 != gSecondsPerStep.end() && at300->second > 0.0)
      std::printf("our layer, %s, one density: cost per body at 3000 / at 300 = %.2fx\n", how,
                  (at3000->second / 3000.0) / (at300->second / 300.0));
  }
  benchmark::Shutdown();
  return 0;
}
