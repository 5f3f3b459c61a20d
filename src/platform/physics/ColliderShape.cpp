/*
 * Turns a ColliderDesc into a Bullet collision shape, or returns false with a message saying what
 * is wrong with the description. Boxes, spheres and capsules come from tables of shared
 * primitives, while meshes and height fields are built for one collider. Triangle meshes and
 * height fields keep their arrays in the ColliderShape, because Bullet reads them in place, so
 * those arrays must live as long as the shape.
 */
#include "platform/physics/ColliderShape.h"

#include "platform/physics/BulletConvert.h"

#include <btBulletCollisionCommon.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

namespace rr {

ColliderShape::ColliderShape() = default;
ColliderShape::~ColliderShape() = default;
// A moved vector hands over its buffer, so the pointers Bullet holds into the arrays stay good.
ColliderShape::ColliderShape(ColliderShape&&) noexcept = default;
ColliderShape& ColliderShape::operator=(ColliderShape&&) noexcept = default;

namespace {

bool BuildMesh(const ColliderDesc& desc, bool moving, ColliderShape& out, std::string& error) {
  if (desc.vertices.empty() || desc.indices.empty() || desc.indices.size() % 3 != 0) {
    error = "mesh collider needs vertices and a multiple of three indices (got " +
            std::to_string(desc.vertices.size()) + " vertices, " + std::to_string(desc.indices.size()) + " indices)";
    return false;
  }
  // Bullet does not check indices when it reads the triangles, so a bad one has to be stopped
  // here.
  for (std::uint32_t i : desc.indices) {
    if (i >= desc.vertices.size()) {
      error = "mesh collider index " + std::to_string(i) + " is past its " + std::to_string(desc.vertices.size()) +
              " vertices";
      return false;
    }
  }
  // Bullet's triangle mesh shape is for static bodies only, so a mesh on a moving body becomes its
  // convex hull even when convex is not set, and its hollows are filled.
  if (moving || desc.convex) {
    auto hull = std::make_unique<btConvexHullShape>();
    // Passing false puts off the bounds update, which is then done once after the last point.
    for (const glm::vec3& v : desc.vertices) hull->addPoint(ToBt(v), false);
    hull->recalcLocalAabb();
    out.shape = std::move(hull);
    return true;
  }
  out.meshIndices.assign(desc.indices.begin(), desc.indices.end());
  out.meshVertices.reserve(desc.vertices.size() * 3);
  for (const glm::vec3& v : desc.vertices) out.meshVertices.insert(out.meshVertices.end(), {v.x, v.y, v.z});
  // Bullet keeps these pointers and byte strides without copying, so both vectors must be full
  // before this and must not grow later.
  out.mesh = std::make_unique<btTriangleIndexVertexArray>(
      static_cast<int>(out.meshIndices.size() / 3), out.meshIndices.data(), 3 * static_cast<int>(sizeof(int)),
      static_cast<int>(desc.vertices.size()), out.meshVertices.data(), 3 * static_cast<int>(sizeof(btScalar)));
  out.shape = std::make_unique<btBvhTriangleMeshShape>(out.mesh.get(), true);
  return true;
}

bool BuildHeightField(const ColliderDesc& desc, ColliderShape& out, std::string& error) {
  if (desc.columns < 2 || desc.rows < 2 ||
      desc.heights.size() != static_cast<std::size_t>(desc.columns) * static_cast<std::size_t>(desc.rows)) {
    error = "height field needs at least 2 x 2 samples and rows * columns heights (got " +
            std::to_string(desc.columns) + " x " + std::to_string(desc.rows) + ", " +
            std::to_string(desc.heights.size()) + " heights)";
    return false;
  }
  if (desc.cellSize.x <= 0.0f || desc.cellSize.y <= 0.0f) {
    error = "height field cell size must be positive";
    return false;
  }
  out.heights = desc.heights;
  auto [lo, hi] = std::minmax_element(out.heights.begin(), out.heights.end());
  float minH = *lo, maxH = *hi;
  // Keeps some height between the bounds of a flat field: heights all 0 give 0 to 1e-4.
  if (maxH - minH < 1e-4f) maxH = minH + 1e-4f;
  auto field = std::make_unique<btHeightfieldTerrainShape>(desc.columns, desc.rows, out.heights.data(), minH, maxH,
                                                            1, false);
  // The field's up axis is 1 (y), so the cell size scales x and z and heights stay as given. With
  // 5 x 3 samples, 2 x 2 cells and heights from 1 to 3, the offset below is (4, 2, 2).
  field->setLocalScaling(btVector3(desc.cellSize.x, 1.0f, desc.cellSize.y));
  // Bullet centres the field on its bounds; our origin is the first sample at height 0.
  out.offset.setOrigin(btVector3(0.5f * (desc.columns - 1) * desc.cellSize.x, 0.5f * (minH + maxH),
                                 0.5f * (desc.rows - 1) * desc.cellSize.y));
  out.shape = std::move(field);
  return true;
}

// The primitive of a kind, axis and size, made once and shared while any collider holds it.
template <class Shape, class... Args>
std::shared_ptr<btCollisionShape> SharedPrimitive(int kind, float a, float b, float c, Args&&... args) {
  struct Key {
    int kind;
    float a, b, c;
    auto operator<=>(const Key&) const = default;
  };
  // A size that is not a number orders against nothing: such a shape stays its collider's own.
  if (!std::isfinite(a) || !std::isfinite(b) || !std::isfinite(c)) return std::make_shared<Shape>(std::forward<Args>(args)...);
  // Statics of a template belong to one instantiation, so each primitive class has its own lock,
  // table and prune limit.
  static std::mutex guard;
  static std::map<Key, std::weak_ptr<btCollisionShape>> made;
  // Held through lookup and creation, so two threads asking for the same new size get one shape.
  std::lock_guard<std::mutex> lock(guard);
  std::weak_ptr<btCollisionShape>& slot = made[Key{kind, a, b, c}];
  // The table holds weak pointers and keeps no shape alive; a new or expired slot falls through
  // and is filled below.
  if (std::shared_ptr<btCollisionShape> shape = slot.lock()) return shape;
  // Allocated apart from its control block, so the shape's memory is freed with its last collider
  // even while the table's weak pointer remains.
  std::shared_ptr<btCollisionShape> shape(new Shape(std::forward<Args>(args)...));
  slot = shape;
  // Sizes no collider holds any more are forgotten now and then, so the table stays as small as
  // the sizes in use.
  static std::size_t pruneAt = 64;
  // The new entry survives because the local pointer still holds it. If 50 entries remain, the
  // next prune waits for 100, so the full scan stays rare.
  if (made.size() >= pruneAt) {
    std::erase_if(made, [](const auto& entry) { return entry.second.expired(); });
    pruneAt = std::max<std::size_t>(64, 2 * made.size());
  }
  return shape;
}

}  // namespace

// Every check comes before the first write to out, so a failure leaves it as it was. The offset is
// set for height fields only and not reset for other kinds.
bool BuildColliderShape(const ColliderDesc& desc, bool moving, ColliderShape& out, std::string& error) {
  switch (desc.kind) {
    case ShapeKind::Box:
      if (desc.halfExtents.x <= 0 || desc.halfExtents.y <= 0 || desc.halfExtents.z <= 0) {
        error = "box collider half extents must be positive";
        return false;
      }
      // Colliders of equal size share this object, so changing its margin or scaling later would
      // change them all.
      out.shape = SharedPrimitive<btBoxShape>(0, desc.halfExtents.x, desc.halfExtents.y, desc.halfExtents.z, ToBt(desc.halfExtents));
      return true;
    case ShapeKind::Sphere:
      if (desc.radius <= 0) {
        error = "sphere collider radius must be positive";
        return false;
      }
      out.shape = SharedPrimitive<btSphereShape>(1, desc.radius, 0.0f, 0.0f, desc.radius);
      return true;
    case ShapeKind::Capsule: {
      if (desc.radius <= 0 || desc.axis < 0 || desc.axis > 2) {
        error = "capsule collider needs a positive radius and an axis of 0, 1 or 2";
        return false;
      }
      // Bullet's height is the cylinder between the caps; ours is the whole capsule.
      float cylinder = std::max(0.0f, desc.height - 2.0f * desc.radius);
      // Radius 0.5 and height 2 give a cylinder of 1; a height of 0.6 gives 0, a sphere.
      if (desc.axis == 0) out.shape = SharedPrimitive<btCapsuleShapeX>(2, desc.radius, cylinder, 0.0f, desc.radius, cylinder);
      else if (desc.axis == 1) out.shape = SharedPrimitive<btCapsuleShape>(3, desc.radius, cylinder, 0.0f, desc.radius, cylinder);
      else out.shape = SharedPrimitive<btCapsuleShapeZ>(4, desc.radius, cylinder, 0.0f, desc.radius, cylinder);
      return true;
    }
    case ShapeKind::Mesh:
      return BuildMesh(desc, moving, out, error);
    case ShapeKind::HeightField:
      if (moving) {
        error = "a height field cannot ride on a moving body; put it on a node without a rigid body";
        return false;
      }
      return BuildHeightField(desc, out, error);
  }
  // Reached only when kind holds a value outside the cases above, since each of them returns.
  error = "unknown collider shape";
  return false;
}

}  // namespace rr
