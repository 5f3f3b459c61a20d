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
  const MeshRef plane = PrimitiveMesh("plane"), box = PrimitiveMesh("box");
  // What can hide a plane: flat decal planes and boxes (buildings, containers) standing on it,
  // their sides along the world's axes, big enough to be worth the cells.
  struct Cover {
    GroundRect rect;  // shrunk by the overlap
    float bottom, top;
    bool decal;
  };
  std::vector<Cover> covers;
  for (const MeshBatch& b : batches.opaque) {
    const bool decal = b.decalLayer > 0 && b.mesh == plane;
    if (!decal && b.mesh != box) continue;
    for (const glm::mat4& w : b.worlds) {
      if (!FlatAndSquare(w)) continue;
      GroundRect r = WorldRect(w);
      const glm::vec2 size = r.max - r.min;
      if (size.x * size.y < kDecalCutoutSmallest) continue;
      r.min += kDecalCutoutOverlap;
      r.max -= kDecalCutoutOverlap;
      const float halfHeight = decal ? 0.0f : 0.5f * w[1][1];
      covers.push_back({r, w[3][1] - halfHeight, w[3][1] + halfHeight, decal});
    }
  }
  std::vector<MeshBatch> opaque;
  opaque.reserve(batches.opaque.size());
  for (MeshBatch& b : batches.opaque) {
    if (covers.empty() || b.mesh != plane) {
      opaque.push_back(std::move(b));
      continue;
    }
    const bool isDecal = b.decalLayer > 0;
    MeshBatch kept{b.mesh, b.material, {}, {}, b.decalLayer};
    std::vector<MeshBatch> cut;
    for (std::size_t k = 0; k < b.worlds.size(); ++k) {
      const glm::mat4& w = b.worlds[k];
      const float h = w[3][1];
      std::vector<std::pair<float, GroundRect>> holes;  // area, rectangle in the plane's units
      if (FlatAndSquare(w)) {
        const glm::mat4 toLocal = glm::inverse(w);
        for (const Cover& c : covers) {
          // A decal hides the ground it lies on and any lower decal; a box hides what it stands on.
          const bool hides = c.decal ? (isDecal ? c.bottom > h + 1e-5f : c.bottom >= h - 1e-3f) &&
                                           c.bottom <= h + kDecalCutoutHeight
                                     : c.bottom <= h + 1e-3f && c.top > h + 1e-3f;
          if (!hides) continue;
          const glm::vec3 a(toLocal * glm::vec4(c.rect.min.x, h, c.rect.min.y, 1.0f));
          const glm::vec3 d(toLocal * glm::vec4(c.rect.max.x, h, c.rect.max.y, 1.0f));
          const glm::vec2 la(a.x, a.z), ld(d.x, d.z);
          GroundRect local{glm::max(glm::min(la, ld), glm::vec2(-0.5f)), glm::min(glm::max(la, ld), glm::vec2(0.5f))};
          const glm::vec2 size = local.max - local.min;
          if (size.x > 0.0f && size.y > 0.0f) holes.push_back({size.x * size.y, local});
        }
      }
      if (holes.empty()) {
        kept.worlds.push_back(w);
        kept.radii.push_back(b.radii[k]);
        continue;
      }
      // The biggest holes only, so the grid of cells stays small.
      std::stable_sort(holes.begin(), holes.end(), [](const auto& x, const auto& y) { return x.first > y.first; });
      if (holes.size() > kDecalCutoutMostHoles) holes.resize(kDecalCutoutMostHoles);
      std::vector<GroundRect> rects;
      for (const auto& hole : holes) rects.push_back(hole.second);
      cut.push_back({CutMesh(w, rects), b.material, {w}, {b.radii[k]}, b.decalLayer});
    }
    if (!kept.worlds.empty()) opaque.push_back(std::move(kept));
    for (MeshBatch& c : cut) opaque.push_back(std::move(c));
  }
  batches.opaque = std::move(opaque);
  std::erase_if(cache_, [](const Entry& e) { return !e.used; });
}

}  // namespace rr
