/*
 * Spawns count copies of a template, evenly spaced around a circle centred on this node.
 * FirstFrame checks the prefab and starts SpawnLoop, which waits, places one copy, schedules its
 * removal and repeats.
 */
#include "demo/DemoSpawner.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace rr {

void DemoSpawner::Describe(TypeBuilder<DemoSpawner>& t) {
  t.Field("prefab", &DemoSpawner::prefab)
      .Field("interval", &DemoSpawner::interval)
      .Field("lifetime", &DemoSpawner::lifetime)
      .Field("radius", &DemoSpawner::radius)
      .Field("count", &DemoSpawner::count);
}
RR_REGISTER(DemoSpawner)

void DemoSpawner::FirstFrame() {
  if (!prefab) {
    Log::Error("DemoSpawner on '" + GetNode().Name() + "' has no prefab; set its \"prefab\" to a template.");
    return;
  }
  StartRoutine(SpawnLoop());
}

Routine DemoSpawner::SpawnLoop() {
  while (spawned < count) {
    // The wait comes first, so the first copy appears one interval after the start.
    co_await WaitSeconds(interval);
    // With count 5 the copies stand 72 degrees apart. The loop condition keeps count above zero
    // here, so the division is defined.
    float angle = 6.2831853f * static_cast<float>(spawned) / static_cast<float>(count);
    glm::vec3 at = GetNode().Position() + glm::vec3(std::sin(angle), 0.0f, std::cos(angle)) * radius;
    Node& copy = Engine::Current().Instantiate(*prefab.Get(), Pose{at, {}});
    Engine::Current().Destroy(copy, lifetime);
    ++spawned;
    Log::Info("Demo spawned " + std::to_string(spawned));
  }
  Log::Info("Demo finished spawning");
}

}  // namespace rr
