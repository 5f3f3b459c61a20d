/*
 * Turns a frame's draw items into instanced batches. BuildBatches walks the items once, picks a
 * mesh detail for each from its size on screen, and uses a hash map from mesh and material to find
 * the batch it joins. LayDecalsFirst then reorders the opaque list and numbers the decal heights.
 * That step must come last, because the map holds list positions that the reordering makes stale.
 */
#include "platform/render/RenderBatches.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <unordered_map>

namespace rr {
namespace {

struct BatchKey {
  const MeshData* mesh;
  Material material;
  bool operator==(const BatchKey&) const = default;
};

struct BatchKeyHash {
  std::size_t operator()(const BatchKey& k) const {
    const Material& m = k.material;
    const float values[] = {m.albedo.r, m.albedo.g, m.albedo.b, m.albedo.a, m.emission.r, m.emission.g,
                            m.emission.b, m.patternTiling.x, m.patternTiling.y};
    std::size_t h = std::hash<const void*>()(k.mesh);
    for (float v : values) {
      std::uint32_t bits = 0;
      std::memcpy(&bits, &v, sizeof bits);
      h = h * 1000003u ^ bits;
    }
    h = h * 31u + static_cast<std::size_t>(m.shading) * 7u + static_cast<std::size_t>(m.pattern) * 3u +
        (m.castsShadows ? 1u : 0u) + (m.decal ? 2u : 0u);
    return h;
  }
};

// A batch's height: its highest instance.
float DecalHeight(const MeshBatch& b) {
  float top = -std::numeric_limits<float>::infinity();
  for (const glm::mat4& w : b.worlds) top = std::max(top, w[3].y);
  return top;
}

// Layers count down from the number of distinct heights, so batches at heights 3, 3 and 1 get
// layers 2, 2 and 1. Both sorts are stable, which keeps scene order among equals.
void LayDecalsFirst(std::vector<MeshBatch>& opaque) {
  auto firstOther = std::stable_partition(opaque.begin(), opaque.end(), [](const MeshBatch& b) { return b.material.decal; });
  std::vector<std::pair<float, std::size_t>> heights;  // decal batches by height
  for (auto it = opaque.begin(); it != firstOther; ++it)
    heights.push_back({DecalHeight(*it), static_cast<std::size_t>(it - opaque.begin())});
  if (heights.empty()) return;
  std::stable_sort(heights.begin(), heights.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<MeshBatch> decals;
  decals.reserve(heights.size());
  int distinct = 1;
  for (std::size_t i = 1; i < heights.size(); ++i) distinct += heights[i].first < heights[i - 1].first ? 1 : 0;
  int layer = distinct;
  for (std::size_t i = 0; i < heights.size(); ++i) {
    if (i > 0 && heights[i].first < heights[i - 1].first) --layer;
    // Batches move through a separate vector because writing them straight back to the front could
    // overwrite one not yet moved.
    decals.push_back(std::move(opaque[heights[i].second]));
    decals.back().decalLayer = layer;
  }
  std::move(decals.begin(), decals.end(), opaque.begin());
}

}  // namespace

int FrameBatches::Triangles() const {
  int total = 0;
  for (const auto* list : {&opaque, &transparent})
    for (const MeshBatch& b : *list) total += b.mesh->TriangleCount() * static_cast<int>(b.worlds.size());
  return total;
}

FrameBatches BuildBatches(const std::vector<DrawItem>& items, const DetailView* view) {
  FrameBatches out;
  std::unordered_map<BatchKey, std::size_t, BatchKeyHash> index;
  for (const DrawItem& item : items) {
    if (!item.mesh) continue;
    bool blended = item.material.albedo.a < 1.0f;
    auto& list = blended ? out.transparent : out.opaque;
    const glm::mat4& w = item.world;
    // The longest axis keeps the radius large enough under uneven scaling.
    float scale = std::max({glm::length(glm::vec3(w[0])), glm::length(glm::vec3(w[1])), glm::length(glm::vec3(w[2]))});
    float radius = MeshRadius(item.mesh) * scale;
    MeshRef mesh = item.mesh;
    if (view != nullptr && view->pixelsPerRadian > 0.0f) {
      // The floor keeps the division finite when the eye sits at the item's origin.
      float distance = std::max(0.01f, glm::length(glm::vec3(w[3]) - view->eye));
      // Radius over distance approximates the angle in radians: radius 1 at distance 50 with 1000
      // pixels per radian gives 20 pixels, so step 1.
      float pixels = radius / distance * view->pixelsPerRadian;
      // Full detail down to a radius of 40 pixels, then a quarter per step.
      int step = pixels > 40.0f ? 0 : pixels > 12.0f ? 1 : 2;
      mesh = MeshAtDetail(mesh, step);
    }
    // Keyed after the detail choice, so near and far copies of one mesh can land in different
    // batches.
    BatchKey key{mesh.get(), item.material};
    // One map serves both lists, since equal materials have equal alpha and so share a list. For a
    // known key emplace changes nothing and returns the stored position.
    auto [it, added] = index.emplace(key, list.size());
    if (added) list.push_back({mesh, item.material, {}, {}});
    list[it->second].worlds.push_back(w);
    list[it->second].radii.push_back(radius);
  }
  LayDecalsFirst(out.opaque);
  return out;
}

}  // namespace rr
