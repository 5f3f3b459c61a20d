#pragma once
// A small physics scene for the debris tests: the game's layer names, a ground slab, and helpers
// for boxes and frames.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"

namespace rr::test {

inline PhysicsLayers GameLayers() {
  PhysicsLayers layers;
  const char* names[] = {"Default", "Terrain", "Player", "Enemy", "WheelCollider", "Weapon", "Fragment", "Projectile", "Prop"};
  for (int i = 0; i < 9; ++i) layers.SetName(i, names[i]);
  return layers;
}

struct CombatPhysics : ::testing::Test {
  Engine engine;
  PhysicsSystem& physics = engine.AddSystem<PhysicsSystem>(PhysicsSettings{}, GameLayers());

  CombatPhysics() { engine.OpenScene("Combat"); }

  int Layer(const std::string& name) const { return physics.LayerIndex(name); }

  Node& Ground() {
    Node& g = engine.CreateNode("Ground");
    g.SetLayer(Layer("Terrain"));
    g.SetPosition({0.0f, -0.5f, 0.0f});
    BoxCollider& box = g.Add<BoxCollider>();
    box.size = {200.0f, 1.0f, 200.0f};
    box.Refresh();
    return g;
  }

  /// A 1 kg box with a body: dynamic unless kinematic, gravity as asked.
  Node& Box(const std::string& name, glm::vec3 at, glm::vec3 size = glm::vec3(1.0f), bool gravity = true) {
    Node& n = engine.CreateNode(name);
    n.SetPosition(at);
    RigidBody& body = n.Add<RigidBody>();
    body.SetUseGravity(gravity);
    BoxCollider& box = n.Add<BoxCollider>();
    box.size = size;
    box.Refresh();
    return n;
  }

  void Frames(int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) engine.RunFrame(dt);
  }
};

}  // namespace rr::test
