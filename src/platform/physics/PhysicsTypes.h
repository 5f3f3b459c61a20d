#pragma once
// Plain values passed into and out of the physics world: ids, poses, collider and body
// descriptions, contact and query results. Nothing here includes Bullet.
#include "platform/engine/Engine.h"  // Pose: a position and rotation
#include "platform/physics/LayerMask.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <utility>
#include <vector>

namespace rr {

/// Names a rigid body of one PhysicsWorld; 0 = none. Ids are never reused within a world.
struct BodyId {
  std::uint32_t value = 0;  ///< 0 = no body
  explicit operator bool() const { return value != 0; }
  bool operator==(const BodyId&) const = default;
};

/// Names a collider of one PhysicsWorld; 0 = none. Ids are never reused within a world.
struct ColliderId {
  std::uint32_t value = 0;  ///< 0 = no collider
  explicit operator bool() const { return value != 0; }
  bool operator==(const ColliderId&) const = default;
};

/// Kinds of collision shape.
enum class ShapeKind { Box, Sphere, Capsule, Mesh, HeightField };

/// What a collider is: shape, size, placement on its body, layer and trigger flag.
struct ColliderDesc {
  ShapeKind kind = ShapeKind::Box;    ///< the shape
  glm::vec3 halfExtents{0.5f};        ///< Box: half the size along each local axis
  float radius = 0.5f;                ///< Sphere and Capsule radius
  float height = 2.0f;                ///< Capsule: TOTAL height, caps included (>= 2 * radius)
  int axis = 1;                       ///< Capsule: local axis it runs along (0 x, 1 y, 2 z)
  std::vector<glm::vec3> vertices;    ///< Mesh: vertex positions in collider space
  std::vector<std::uint32_t> indices; ///< Mesh: three per triangle
  bool convex = false;                ///< Mesh: use the convex hull of the vertices (needed on moving bodies)
  int columns = 0;                    ///< HeightField: samples along x
  int rows = 0;                       ///< HeightField: samples along z
  glm::vec2 cellSize{1.0f};           ///< HeightField: distance between samples along x and z
  std::vector<float> heights;         ///< HeightField: rows * columns heights, row-major (z rows of x samples)
  Pose local;                         ///< placement relative to the body (or in the world without one)
  bool trigger = false;               ///< reports overlaps, never pushes anything
  int layer = 0;                      ///< own layer: used for triggers and for colliders without a body
  std::uint64_t user = 0;             ///< caller's tag, returned with every result naming this collider
};

/// How a body moves.
struct BodyDesc {
  float mass = 1.0f;                  ///< kg; 0 makes a static body (unless kinematic)
  bool kinematic = false;             ///< moved only by teleports, pushes dynamic bodies
  bool useGravity = true;             ///< world gravity applies
  float drag = 0.0f;                  ///< linear drag per second (0 = none): v *= 1 / (1 + drag * dt)
  float angularDrag = 0.05f;          ///< angular drag per second, same rule
  glm::bvec3 freezeRotation{false};   ///< no turning about the world x, y, z axes
  glm::vec3 centreOfMass{0.0f};       ///< in body space, relative to the pose's origin
  int layer = 0;                      ///< layer of the body and of its solid colliders
  Pose pose;                          ///< start pose (of the origin, not the centre of mass)
  std::uint64_t user = 0;             ///< caller's tag, returned with every result naming this body
};

/// One point of a touching pair.
struct ContactPoint {
  glm::vec3 point{0.0f};    ///< world position, midway between the two surfaces
  glm::vec3 normal{0.0f};   ///< unit world normal, pointing from the other side toward the receiver
  float separation = 0.0f;  ///< distance between the surfaces; negative when they overlap
};

/// When in a pair's life an event comes.
enum class ContactPhase { Begin, Stay, End };

/// One contact or trigger event of a physics step, as seen from side A. Side B sees the mirror
/// (ContactEvent::Mirrored; its points with the normals negated, PhysicsWorld::PointsOf).
struct ContactEvent {
  ContactPhase phase = ContactPhase::Begin;  ///< first step touching, each later step, first step apart
  bool trigger = false;                      ///< one side is a trigger: an overlap, no response
  ColliderId colliderA, colliderB;           ///< the receiving side and the other side
  BodyId bodyA, bodyB;                       ///< the bodies they are attached to (0 = none)
  std::uint64_t userA = 0, userB = 0;        ///< the colliders' tags
  glm::vec3 relativeVelocity{0.0f};          ///< velocity of A minus velocity of B at the start of the step (before the solver)
  std::uint32_t firstPoint = 0;              ///< where its points start in PhysicsWorld::StepPoints()
  std::uint32_t pointCount = 0;              ///< how many touching points (0 for End); normals point from B toward A

  /// The same event seen from side B (the points' normals are negated by PhysicsWorld::PointsOf).
  ContactEvent Mirrored() const {
    ContactEvent m = *this;
    std::swap(m.colliderA, m.colliderB);
    std::swap(m.bodyA, m.bodyB);
    std::swap(m.userA, m.userB);
    m.relativeVelocity = -relativeVelocity;
    return m;
  }
};

/// Whether a query sees trigger colliders.
enum class TriggerQuery { Include, Ignore };

/// A collider found inside a query volume.
struct OverlapHit {
  ColliderId collider;  ///< the collider
  BodyId body;          ///< the body it is attached to (0 = none)
  std::uint64_t user = 0;  ///< the collider's tag
};

/// The nearest collider hit by a ray.
struct RayHit {
  ColliderId collider;           ///< the collider hit
  BodyId body;                   ///< the body it is attached to (0 = none)
  std::uint64_t user = 0;        ///< the collider's tag
  glm::vec3 point{0.0f};         ///< world hit point
  glm::vec3 normal{0.0f, 1.0f, 0.0f};  ///< world surface normal at the hit
  float distance = 0.0f;         ///< from the ray's origin
};

}  // namespace rr
