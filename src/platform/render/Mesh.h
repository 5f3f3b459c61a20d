#pragma once
// Triangle meshes in CPU memory: the unit primitives and meshes read from mesh files. Meshes are
// shared and immutable once built; the renderer uploads each one once and frees it when the last
// reference goes.
//
// Conventions: vertices in the world's own frame (left-handed, y up, +z forward, +x right);
// triangles wind so that cross(b - a, c - a) points out of the surface; unit sizes, centred on the
// origin: box, sphere, cylinder and cone fit a 1 x 1 x 1 box (the cone's apex up at y = 0.5), the
// capsule is 1 wide and 2 tall, the plane is 1 x 1 in x and z facing +y.
//
// Mesh file (".mesh.json"), all arrays flat:
//   {"format": 1, "positions": [x, y, z, ...], "indices": [a, b, c, ...],
//    "normals": [x, y, z, ...] (optional: smooth normals are computed), "uvs": [u, v, ...] (optional)}
#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rr {

/// One vertex: position, unit normal and texture coordinate.
struct MeshVertex {
  glm::vec3 position{0.0f};  ///< in the mesh's frame
  glm::vec3 normal{0.0f, 1.0f, 0.0f};  ///< unit length, outward
  glm::vec2 uv{0.0f};        ///< texture coordinate, (0, 0) at the texture's top-left
};

/// An indexed triangle list.
struct MeshData {
  std::string name;                    ///< primitive or file name, for messages
  std::vector<MeshVertex> vertices;    ///< the vertex list
  std::vector<std::uint32_t> indices;  ///< three per triangle
  /// Number of triangles.
  int TriangleCount() const { return static_cast<int>(indices.size() / 3); }
};

/// A shared, immutable mesh.
using MeshRef = std::shared_ptr<const MeshData>;

/// The primitive names PrimitiveMesh knows.
const std::vector<std::string>& PrimitiveNames();
/// The shared mesh of a primitive ("box", "sphere", "cylinder", "capsule", "cone", "plane");
/// null with an error line listing the names for any other.
MeshRef PrimitiveMesh(std::string_view name);

/// Detail steps of the round primitives: 0 is the full mesh, each step about a quarter of the
/// triangles of the one before (for parts that cover few pixels).
constexpr int kMeshDetailSteps = 3;
/// The mesh at a lower detail step: a coarser copy for the round primitives, the mesh itself
/// for anything else.
MeshRef MeshAtDetail(const MeshRef& mesh, int step);
/// Radius of the mesh's bounding sphere about its origin (cached per mesh).
float MeshRadius(const MeshRef& mesh);
/// Builds a box of the given size.
MeshData BuildBox(glm::vec3 size = glm::vec3(1.0f));
/// Builds a UV sphere of the given radius.
MeshData BuildSphere(float radius = 0.5f, int segments = 16, int rings = 12);
/// Builds a closed cylinder along y.
MeshData BuildCylinder(float radius = 0.5f, float height = 1.0f, int segments = 16);
/// Builds a capsule along y; height is the total height, caps included.
MeshData BuildCapsule(float radius = 0.5f, float height = 2.0f, int segments = 16, int capRings = 5);
/// Builds a closed cone along y, apex up.
MeshData BuildCone(float radius = 0.5f, float height = 1.0f, int segments = 16);
/// Builds a plane in x and z facing +y, subdivided into cells a side.
MeshData BuildPlane(glm::vec2 size = glm::vec2(1.0f), int cells = 1);

/// Reads a mesh from JSON text; on bad input returns null and sets error to the file name, the
/// JSON pointer and what was expected.
MeshRef ParseMeshJson(std::string_view text, const std::string& fileName, std::string* error);
/// Reads a mesh file; null with the reason in error when it cannot.
MeshRef LoadMeshFile(const std::string& path, std::string* error);

}  // namespace rr
