#pragma once
// What the contact and trigger hooks of a component receive (Component::ContactBegin and the rest).
// Pointers are valid during the hook only: keep a Handle to hold on to anything.
#include "platform/physics/PhysicsTypes.h"

#include <vector>

namespace rr {

class Collider;
class RigidBody;
class Node;

/// A touch between a collider of the receiving node and another collider.
struct Contact {
  Collider* collider = nullptr;        ///< the receiver's collider
  Collider* otherCollider = nullptr;   ///< the collider touched
  RigidBody* otherBody = nullptr;      ///< the body the other collider is attached to, or null
  Node* otherNode = nullptr;           ///< the other body's node, or the other collider's node without one
  glm::vec3 relativeVelocity{0.0f};    ///< receiver's velocity minus the other's, before the solver acted
  std::vector<ContactPoint> points;    ///< touching points, normals pointing toward the receiver (empty at the end)
};

/// An overlap between a trigger and another collider (either may be the receiver's).
struct TriggerContact {
  Collider* collider = nullptr;        ///< the receiver's collider
  Collider* otherCollider = nullptr;   ///< the other collider
  RigidBody* otherBody = nullptr;      ///< the body the other collider is attached to, or null
  Node* otherNode = nullptr;           ///< the other body's node, or the other collider's node without one
};

}  // namespace rr
