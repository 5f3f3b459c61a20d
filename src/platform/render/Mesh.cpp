/*
 * Builds triangle meshes from formulas or from JSON and hands them out as shared, constant
 * objects. The builders append vertices first and then join them through AddTriangle, which
 * settles the winding from the normals, so normals must be right before triangles are added. File
 * meshes go the other way: their winding is taken as given, and missing normals are derived from
 * it. Primitives, their coarse copies and mesh radii are kept in function-level caches, and
 * MeshAtDetail depends on PrimitiveMesh returning the same pointer for a name each time.
 */
#include "platform/render/Mesh.h"

#include "platform/engine/Log.h"
#include "platform/engine/TextFile.h"

#include "platform/engine/Json.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace rr {
namespace {

constexpr float kPi = 3.14159265358979f;

// Adds a triangle wound so that its face normal agrees with its vertices' normals; builders then
// need not think about winding, and the one convention holds for every primitive.
void AddTriangle(MeshData& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  const MeshVertex& va = mesh.vertices[a];
  const MeshVertex& vb = mesh.vertices[b];
  const MeshVertex& vc = mesh.vertices[c];
  glm::vec3 face = glm::cross(vb.position - va.position, vc.position - va.position);
  // A negative dot product means the face looks against its vertices' normals; swapping two
  // corners turns it round. A triangle with no area gives 0 and keeps its order.
  if (glm::dot(face, va.normal + vb.normal + vc.normal) < 0.0f) std::swap(b, c);
  mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

// Returns the new vertex's index. The normal may have any length but zero, since it is normalized
// here.
std::uint32_t AddVertex(MeshData& mesh, glm::vec3 position, glm::vec3 normal, glm::vec2 uv) {
  mesh.vertices.push_back({position, glm::normalize(normal), uv});
  return static_cast<std::uint32_t>(mesh.vertices.size() - 1);
}

// A surface of revolution about y from a profile of (radius, height, normal in the r-y plane)
// points; each profile point becomes a ring of segments + 1 vertices (the seam repeats for uvs).
void AddLathe(MeshData& mesh, const std::vector<glm::vec4>& profile, int segments) {
  // Indices are offset by the vertices already present, so several parts can be appended to one
  // mesh.
  auto base = static_cast<std::uint32_t>(mesh.vertices.size());
  for (std::size_t p = 0; p < profile.size(); ++p) {
    float r = profile[p].x;
    float y = profile[p].y;
    float nr = profile[p].z;
    float ny = profile[p].w;
    for (int s = 0; s <= segments; ++s) {
      float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
      glm::vec3 dir(std::sin(a), 0.0f, std::cos(a));
      // The profile needs at least two points, or this divides by zero.
      glm::vec2 uv(static_cast<float>(s) / segments, static_cast<float>(p) / (profile.size() - 1));
      AddVertex(mesh, dir * r + glm::vec3(0, y, 0), dir * nr + glm::vec3(0, ny, 0), uv);
    }
  }
  // A ring holds one vertex more than it has segments: with 16 segments, vertex s of ring p is at
  // base + p * 17 + s, and the one above it is 17 further on.
  auto ring = static_cast<std::uint32_t>(segments + 1);
  for (std::uint32_t p = 0; p + 1 < profile.size(); ++p) {
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
      std::uint32_t i0 = base + p * ring + s;
      std::uint32_t i1 = i0 + 1;
      std::uint32_t i2 = i0 + ring;
      std::uint32_t i3 = i2 + 1;
      // Each quad is split in two, and each half has an edge on one of the rings. Where that ring
      // has shrunk to a point the edge has no length, so the half is left out. A sphere of 16
      // segments and 12 rings thus has 16 * (12 * 2 - 2) = 352 triangles.
      if (profile[p].x > 1e-6f) AddTriangle(mesh, i0, i2, i1);
      if (profile[p + 1].x > 1e-6f) AddTriangle(mesh, i1, i2, i3);
    }
  }
}

// A flat disc at height y facing up (+1) or down (-1).
void AddDisc(MeshData& mesh, float radius, float y, float facing, int segments) {
  glm::vec3 n(0.0f, facing, 0.0f);
  // The disc has its own vertices even where its rim meets a side wall, because the two need
  // different normals for a sharp edge. The angles match those of AddLathe, so the rims coincide.
  std::uint32_t centre = AddVertex(mesh, {0.0f, y, 0.0f}, n, {0.5f, 0.5f});
  for (int s = 0; s <= segments; ++s) {
    float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
    AddVertex(mesh, {std::sin(a) * radius, y, std::cos(a) * radius}, n,
              {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
  }
  for (int s = 0; s < segments; ++s) AddTriangle(mesh, centre, centre + 1 + s, centre + 2 + s);
}

void ComputeSmoothNormals(MeshData& mesh) {
  for (MeshVertex& v : mesh.vertices) v.normal = glm::vec3(0.0f);
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    MeshVertex& a = mesh.vertices[mesh.indices[i]];
    MeshVertex& b = mesh.vertices[mesh.indices[i + 1]];
    MeshVertex& c = mesh.vertices[mesh.indices[i + 2]];
    // The cross product is left unnormalized: its length is twice the triangle's area, so large
    // faces weigh more in the sum.
    glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
    a.normal += face;
    b.normal += face;
    c.normal += face;
  }
  for (MeshVertex& v : mesh.vertices) {
    float len = glm::length(v.normal);
    // A vertex used by no triangle, or whose faces cancel out, has no direction to normalize and
    // gets straight up instead.
    v.normal = len > 1e-12f ? v.normal / len : glm::vec3(0.0f, 1.0f, 0.0f);
  }
}

}  // namespace

MeshData BuildBox(glm::vec3 size) {
  MeshData mesh;
  mesh.name = "box";
  glm::vec3 h = size * 0.5f;
  const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const glm::vec3& n : normals) {
    // Two axes across the face; their order does not matter since AddTriangle fixes the winding.
    glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    // For n = +x, u is +y and v is +z, so corner 0 is (1, -1, -1) * h. Each face has four vertices
    // of its own to keep its normal flat, 24 in all.
    glm::vec3 v = glm::cross(n, u);
    auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    for (int i = 0; i < 4; ++i) {
      float su = (i & 1) ? 1.0f : -1.0f;
      float sv = (i & 2) ? 1.0f : -1.0f;
      AddVertex(mesh, (n + u * su + v * sv) * h, n, {0.5f + 0.5f * su, 0.5f - 0.5f * sv});
    }
    // Corners 0 and 3 are opposite each other, so both triangles share that diagonal.
    AddTriangle(mesh, base, base + 1, base + 3);
    AddTriangle(mesh, base, base + 3, base + 2);
  }
  return mesh;
}

MeshData BuildSphere(float radius, int segments, int rings) {
  MeshData mesh;
  mesh.name = "sphere";
  std::vector<glm::vec4> profile;
  for (int r = 0; r <= rings; ++r) {
    float a = kPi * static_cast<float>(r) / static_cast<float>(rings);  // 0 at the bottom pole
    float s = std::sin(a);
    // The profile runs from the bottom pole up. On a sphere the normal is the position divided by
    // the radius, so s and c serve for both.
    float c = -std::cos(a);
    profile.push_back({s * radius, c * radius, s, c});
  }
  AddLathe(mesh, profile, segments);
  return mesh;
}

MeshData BuildCylinder(float radius, float height, int segments) {
  MeshData mesh;
  mesh.name = "cylinder";
  float h = height * 0.5f;
  AddLathe(mesh, {{radius, -h, 1, 0}, {radius, h, 1, 0}}, segments);
  AddDisc(mesh, radius, h, 1.0f, segments);
  AddDisc(mesh, radius, -h, -1.0f, segments);
  return mesh;
}

MeshData BuildCapsule(float radius, float height, int segments, int capRings) {
  MeshData mesh;
  mesh.name = "capsule";
  // Half the length of the straight part: height 2 and radius 0.5 give 0.5, so the caps are
  // centred at y = -0.5 and 0.5. When the height is below twice the radius this stops at 0 and the
  // result is a full sphere, taller than asked.
  float half = std::max(0.0f, height * 0.5f - radius);
  std::vector<glm::vec4> profile;
  for (int r = 0; r <= capRings; ++r) {  // bottom cap, pole to equator
    float a = 0.5f * kPi * static_cast<float>(r) / static_cast<float>(capRings);
    profile.push_back({std::sin(a) * radius, -half - std::cos(a) * radius, std::sin(a), -std::cos(a)});
  }
  // The equator appears in both loops, at -half and at half; the lathe joins these two rings into
  // the straight side.
  for (int r = 0; r <= capRings; ++r) {  // top cap, equator to pole
    float a = 0.5f * kPi * static_cast<float>(r) / static_cast<float>(capRings);
    profile.push_back({std::cos(a) * radius, half + std::sin(a) * radius, std::cos(a), std::sin(a)});
  }
  AddLathe(mesh, profile, segments);
  return mesh;
}

MeshData BuildCone(float radius, float height, int segments) {
  MeshData mesh;
  mesh.name = "cone";
  float h = height * 0.5f;
  // The side runs along (-radius, height), and (height, radius) is perpendicular to it. Radius 0.5
  // and height 1 give about (0.894, 0.447).
  glm::vec2 slope = glm::normalize(glm::vec2(height, radius));  // outward normal in the r-y plane
  // Per-segment apex vertices keep the side normals smooth around and sharp at the tip.
  AddLathe(mesh, {{radius, -h, slope.x, slope.y}, {0.0f, h, slope.x, slope.y}}, segments);
  AddDisc(mesh, radius, -h, -1.0f, segments);
  return mesh;
}

MeshData BuildPlane(glm::vec2 size, int cells) {
  MeshData mesh;
  mesh.name = "plane";
  cells = std::max(1, cells);
  for (int z = 0; z <= cells; ++z) {
    for (int x = 0; x <= cells; ++x) {
      float fx = static_cast<float>(x) / cells;
      float fz = static_cast<float>(z) / cells;
      // v falls as z grows, which puts the texture's top edge on the +z side.
      AddVertex(mesh, {(fx - 0.5f) * size.x, 0.0f, (fz - 0.5f) * size.y}, {0, 1, 0}, {fx, 1.0f - fz});
    }
  }
  // Vertices lie row by row along x, cells + 1 to a row; 2 cells a side make 9 vertices and 8
  // triangles.
  auto row = static_cast<std::uint32_t>(cells + 1);
  for (std::uint32_t z = 0; z < static_cast<std::uint32_t>(cells); ++z) {
    for (std::uint32_t x = 0; x < static_cast<std::uint32_t>(cells); ++x) {
      std::uint32_t i = z * row + x;
      AddTriangle(mesh, i, i + row, i + 1);
      AddTriangle(mesh, i + 1, i + row, i + row + 1);
    }
  }
  return mesh;
}

// A new primitive needs its name here and a branch in PrimitiveMesh; this list feeds only the
// error text there.
const std::vector<std::string>& PrimitiveNames() {
  static const std::vector<std::string> names = {"box", "sphere", "cylinder", "capsule", "cone", "plane"};
  return names;
}

MeshRef PrimitiveMesh(std::string_view name) {
  // The transparent comparator lets a string_view be looked up without making a string. Entries
  // are never removed, so a primitive stays alive once built.
  static std::map<std::string, MeshRef, std::less<>> cache;
  auto it = cache.find(name);
  if (it != cache.end()) return it->second;
  MeshData mesh;
  if (name == "box") mesh = BuildBox();
  else if (name == "sphere") mesh = BuildSphere();
  else if (name == "cylinder") mesh = BuildCylinder();
  else if (name == "capsule") mesh = BuildCapsule();
  else if (name == "cone") mesh = BuildCone();
  else if (name == "plane") mesh = BuildPlane();
  else {
    std::string list;
    for (const std::string& n : PrimitiveNames()) list += (list.empty() ? "" : ", ") + n;
    Log::Error("Unknown mesh primitive \"" + std::string(name) + "\": use one of " + list);
    // Failures are not cached, so each request for an unknown name logs again.
    return nullptr;
  }
  auto ref = std::make_shared<const MeshData>(std::move(mesh));
  cache.emplace(std::string(name), ref);
  return ref;
}

MeshRef MeshAtDetail(const MeshRef& mesh, int step) {
  if (!mesh || step <= 0) return mesh;
  step = std::min(step, kMeshDetailSteps - 1);
  const std::string& name = mesh->name;
  // Testing the names first keeps file meshes from reaching PrimitiveMesh, which would log an
  // error for them.
  if (name != "sphere" && name != "capsule" && name != "cylinder" && name != "cone") return mesh;
  if (PrimitiveMesh(name) != mesh) return mesh;  // a file mesh that happens to share the name
  static std::map<std::pair<std::string, int>, MeshRef> coarse;
  auto key = std::make_pair(name, step);
  auto it = coarse.find(key);
  if (it != coarse.end()) return it->second;
  // The sizes below repeat the builders' default sizes and must change with them, or a part would
  // change size with its detail step. A sphere goes from 352 triangles to 80 at step 1 and 36 at
  // step 2.
  const int segments = step == 1 ? 8 : 6;
  MeshData m;
  if (name == "sphere") m = BuildSphere(0.5f, segments, step == 1 ? 6 : 4);
  else if (name == "capsule") m = BuildCapsule(0.5f, 2.0f, segments, step == 1 ? 2 : 1);
  else if (name == "cylinder") m = BuildCylinder(0.5f, 1.0f, segments);
  else m = BuildCone(0.5f, 1.0f, segments);
  auto ref = std::make_shared<const MeshData>(std::move(m));
  coarse.emplace(key, ref);
  return ref;
}

float MeshRadius(const MeshRef& mesh) {
  if (!mesh) return 0.0f;
  // Keyed by owner, so a freed mesh's address taken by a new one is not mistaken for it.
  static std::map<std::weak_ptr<const MeshData>, float, std::owner_less<std::weak_ptr<const MeshData>>> radii;
  auto it = radii.find(mesh);
  if (it != radii.end()) return it->second;
  // Weak keys do not keep meshes alive, but entries of freed ones stay behind; they are swept only
  // when a new mesh arrives with more than 4096 stored.
  if (radii.size() > 4096) std::erase_if(radii, [](const auto& e) { return e.first.expired(); });
  float r2 = 0.0f;
  // Squared lengths are compared so that one root is enough: the unit box has 0.75 here and a
  // radius of about 0.866.
  for (const MeshVertex& v : mesh->vertices) r2 = std::max(r2, glm::dot(v.position, v.position));
  float r = std::sqrt(r2);
  radii.emplace(mesh, r);
  return r;
}

MeshRef ParseMeshJson(std::string_view text, const std::string& fileName, std::string* error) {
  // Reading stops at the first problem. The error string is written only on failure, so after a
  // success it keeps its former content.
  auto fail = [&](const std::string& pointer, const std::string& what) -> MeshRef {
    if (error != nullptr) *error = fileName + ": " + pointer + ": " + what;
    return nullptr;
  };
  // With exceptions turned off, bad text comes back as a discarded value.
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded()) return fail("", "not valid JSON");
  if (!doc.is_object()) return fail("", "expected an object with \"positions\" and \"indices\"");
  if (!doc.contains("format") || doc["format"] != 1) return fail("/format", "expected format 1");
  auto numbers = [&](const char* key, std::size_t stride, bool required, std::vector<float>& out) -> bool {
    // A missing optional array succeeds and leaves out empty, so it is later treated just like an
    // empty one.
    if (!doc.contains(key)) return !required;
    const nlohmann::json& a = doc[key];
    if (!a.is_array() || a.size() % stride != 0) return false;
    for (const auto& v : a) {
      if (!v.is_number()) return false;
      out.push_back(v.get<float>());
    }
    return true;
  };
  std::vector<float> positions, normals, uvs;
  if (!numbers("positions", 3, true, positions) || positions.empty())
    return fail("/positions", "expected a non-empty array of numbers, three per vertex");
  std::size_t count = positions.size() / 3;
  if (!numbers("normals", 3, false, normals) || (!normals.empty() && normals.size() != count * 3))
    return fail("/normals", "expected three numbers per vertex (" + std::to_string(count) + " vertices)");
  if (!numbers("uvs", 2, false, uvs) || (!uvs.empty() && uvs.size() != count * 2))
    return fail("/uvs", "expected two numbers per vertex (" + std::to_string(count) + " vertices)");
  if (!doc.contains("indices") || !doc["indices"].is_array() || doc["indices"].empty() ||
      doc["indices"].size() % 3 != 0)
    return fail("/indices", "expected a non-empty array of vertex indices, three per triangle");
  MeshData mesh;
  mesh.name = fileName;
  const nlohmann::json& indices = doc["indices"];
  for (std::size_t i = 0; i < indices.size(); ++i) {
    const nlohmann::json& v = indices[i];
    // The unsigned test turns away negative and fractional values, and comparing in 64 bits before
    // narrowing stops a huge index from wrapping into range. With 4 vertices, 3 passes and 4
    // fails.
    if (!v.is_number_unsigned() || v.get<std::uint64_t>() >= count)
      return fail("/indices/" + std::to_string(i), "expected a vertex index from 0 to " + std::to_string(count - 1));
    mesh.indices.push_back(v.get<std::uint32_t>());
  }
  for (std::size_t i = 0; i < count; ++i) {
    MeshVertex v;
    v.position = {positions[i * 3], positions[i * 3 + 1], positions[i * 3 + 2]};
    if (!normals.empty()) v.normal = glm::normalize(glm::vec3(normals[i * 3], normals[i * 3 + 1], normals[i * 3 + 2]));
    if (!uvs.empty()) v.uv = {uvs[i * 2], uvs[i * 2 + 1]};
    mesh.vertices.push_back(v);
  }
  // This has to wait until both indices and positions are in place, and the file's winding decides
  // which way the normals point.
  if (normals.empty()) ComputeSmoothNormals(mesh);
  return std::make_shared<const MeshData>(std::move(mesh));
}

MeshRef LoadMeshFile(const std::string& path, std::string* error) {
  std::optional<std::string> text = ReadTextFile(path);
  if (!text) {
    if (error != nullptr) *error = path + ": cannot open the mesh file";
    return nullptr;
  }
  return ParseMeshJson(*text, path, error);
}

}  // namespace rr
