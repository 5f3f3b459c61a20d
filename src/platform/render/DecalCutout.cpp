#include "platform/render/DecalCutout.h"

#include <glm/gtc/matrix_inverse.hpp>

#include <algorithm>
#include <cmath>

namespace rr {
namespace {

// Whether a plane instance lies flat, facing up, with its sides along the world's x and z axes
// (turned by a multiple of 90 degrees at most), so its extent on the ground is an axis-aligned
// rectangle.
bool FlatAndSquare(const glm::mat4& w) {
  const float eps = 1e-4f;
  auto along = [&](glm::vec3 v, int axis) {  // v lies along world axis 0 (x) or 2 (z)
    const float len = glm::length(v);
    return len > eps && std::abs(v[axis]) >= len * (1.0f - eps);
  };
  const glm::vec3 x(w[0]), y(w[1]), z(w[2]);
  return along(y, 1) && y.y > 0.0f && ((along(x, 0) && along(z, 2)) || (along(x, 2) && along(z, 0)));
}

// The world rectangle a unit plane covers under a world matrix that FlatAndSquare accepts.
GroundRect WorldRect(const glm::mat4& w) {
  const glm::vec3 a(w * glm::vec4(-0.5f, 0.0f, -0.5f, 1.0f)), b(w * glm::vec4(0.5f, 0.0f, 0.5f, 1.0f));
  return {glm::min(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z)), glm::max(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z))};
}

// The sorted cut positions along one axis: the plane's edges and every hole edge inside it.
std::vector<float> Cuts(const std::vector<GroundRect>& holes, int axis) {
  std::vector<float> cuts = {-0.5f, 0.5f};
  for (const GroundRect& h : holes)
    for (float c : {h.min[axis], h.max[axis]})
      if (c > -0.5f && c < 0.5f) cuts.push_back(c);
  std::sort(cuts.begin(), cuts.end());
  cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
  return cuts;
}

}  // namespace

MeshData BuildPlaneWithHoles(const std::vector<GroundRect>& holes) {
  MeshData mesh;
  mesh.name = "plane (cut under decals)";
  const std::vector<float> xs = Cuts(holes, 0), zs = Cuts(holes, 1);
  for (float z : zs)
    for (float x : xs) mesh.vertices.push_back({{x, 0.0f, z}, {0.0f, 1.0f, 0.0f}, {x + 0.5f, 0.5f - z}});
  const auto row = static_cast<std::uint32_t>(xs.size());
  for (std::size_t j = 0; j + 1 < zs.size(); ++j)
    for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
      const glm::vec2 mid(0.5f * (xs[i] + xs[i + 1]), 0.5f * (zs[j] + zs[j + 1]));
      const bool hidden = std::any_of(holes.begin(), holes.end(), [&](const GroundRect& h) {
        return mid.x > h.min.x && mid.x < h.max.x && mid.y > h.min.y && mid.y < h.max.y;
      });
      if (hidden) continue;
      const auto a = static_cast<std::uint32_t>(j) * row + static_cast<std::uint32_t>(i);
      mesh.indices.insert(mesh.indices.end(), {a, a + row, a + 1, a + 1, a + row, a + row + 1});
    }
  return mesh;
}

MeshRef DecalCutouts::CutMesh(const glm::mat4& world, const std::vector<GroundRect>& holes) {
  for (Entry& e : cache_)
    if (e.world == world && e.holes == holes) {
      e.used = true;
      return e.mesh;
    }
  cache_.push_back({world, holes, std::make_shared<const MeshData>(BuildPlaneWithHoles(holes)), true});
  return cache_.back().mesh;
}

void DecalCutouts::Apply(FrameBatches& batches) {
  for (Entry& e : cache_) e.used = false;
  const MeshRef plane = PrimitiveMesh("plane");
  // The decals that can hide ground: flat, unturned planes big enough to be worth cutting.
  struct Decal {
    GroundRect rect;  // shrunk by the overlap
    float height;
  };
  std::vector<Decal> decals;
  for (const MeshBatch& b : batches.opaque) {
    if (b.decalLayer == 0 || b.mesh != plane) continue;
    for (const glm::mat4& w : b.worlds) {
      if (!FlatAndSquare(w)) continue;
      GroundRect r = WorldRect(w);
      const glm::vec2 size = r.max - r.min;
      if (size.x * size.y < kDecalCutoutSmallest) continue;
      r.min += kDecalCutoutOverlap;
      r.max -= kDecalCutoutOverlap;
      decals.push_back({r, w[3][1]});
    }
  }
  if (decals.empty()) {
    std::erase_if(cache_, [](const Entry& e) { return !e.used; });
    return;
  }
  std::vector<MeshBatch> cut;
  for (MeshBatch& b : batches.opaque) {
    if (b.decalLayer != 0 || b.mesh != plane) continue;
    std::vector<glm::mat4> keptWorlds;
    std::vector<float> keptRadii;
    for (std::size_t k = 0; k < b.worlds.size(); ++k) {
      const glm::mat4& w = b.worlds[k];
      std::vector<GroundRect> holes;
      if (FlatAndSquare(w)) {
        const glm::mat4 toLocal = glm::inverse(w);
        for (const Decal& d : decals) {
          if (d.height < w[3][1] - 1e-3f || d.height > w[3][1] + kDecalCutoutHeight) continue;
          const glm::vec3 a(toLocal * glm::vec4(d.rect.min.x, w[3][1], d.rect.min.y, 1.0f));
          const glm::vec3 c(toLocal * glm::vec4(d.rect.max.x, w[3][1], d.rect.max.y, 1.0f));
          const glm::vec2 la(a.x, a.z), lc(c.x, c.z);
          GroundRect local{glm::max(glm::min(la, lc), glm::vec2(-0.5f)), glm::min(glm::max(la, lc), glm::vec2(0.5f))};
          if (local.min.x < local.max.x && local.min.y < local.max.y) holes.push_back(local);
        }
      }
      if (holes.empty()) {
        keptWorlds.push_back(w);
        keptRadii.push_back(b.radii[k]);
        continue;
      }
      cut.push_back({CutMesh(w, holes), b.material, {w}, {b.radii[k]}, 0});
    }
    b.worlds = std::move(keptWorlds);
    b.radii = std::move(keptRadii);
  }
  std::erase_if(batches.opaque, [](const MeshBatch& b) { return b.worlds.empty(); });
  for (MeshBatch& b : cut) batches.opaque.push_back(std::move(b));
  std::erase_if(cache_, [](const Entry& e) { return !e.used; });
}

}  // namespace rr
