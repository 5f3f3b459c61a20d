#pragma once
// The engine demo: every `interval` seconds of game time a copy of `prefab` appears at a point on
// a circle and is removed again after `lifetime` seconds; the log tells each step.
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/TypeBuilder.h"

namespace rr {

class DemoSpawner : public Component {
  RR_TYPE(DemoSpawner)
 public:
  Handle<Node> prefab;
  float interval = 1.0f;
  float lifetime = 2.0f;
  float radius = 3.0f;
  int count = 5;

  void FirstFrame() override;

 private:
  Routine SpawnLoop();
  int spawned = 0;
};

}  // namespace rr
