#pragma once
// Turns a collider description into a Bullet shape with the data it points into.
#include "platform/physics/PhysicsTypes.h"

#include <LinearMath/btTransform.h>

#include <memory>
#include <string>
#include <vector>

class btCollisionShape;
class btTriangleIndexVertexArray;

namespace rr {

/// A Bullet shape and everything it borrows.
struct ColliderShape {
  /// The shape: a box, sphere or capsule is one shape shared by every collider of that size
  /// (a crowd of one kind steps with one shape in the cache, not one per body); never changed once built.
  std::shared_ptr<btCollisionShape> shape;
  std::unique_ptr<btTriangleIndexVertexArray> mesh;   ///< triangle mesh view (Mesh colliders)
  std::vector<int> meshIndices;                       ///< storage the mesh view reads
  std::vector<btScalar> meshVertices;                 ///< storage the mesh view reads
  std::vector<float> heights;                         ///< storage a height field reads
  btTransform offset = btTransform::getIdentity();    ///< shape origin inside the collider's space

  ColliderShape();
  ~ColliderShape();
  ColliderShape(ColliderShape&&) noexcept;
  ColliderShape& operator=(ColliderShape&&) noexcept;
};

/// Builds the shape of a collider; `moving` asks for a shape a dynamic body can carry (meshes
/// become their hull). False with a message saying what to fix for a malformed description.
bool BuildColliderShape(const ColliderDesc& desc, bool moving, ColliderShape& out, std::string& error);

}  // namespace rr
