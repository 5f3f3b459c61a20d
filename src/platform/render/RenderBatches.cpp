#include "platform/render/RenderBatches.h"

#include <algorithm>
#include <cstring>
#include <functional>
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
        (m.castsShadows ? 1u : 0u);
    return h;
  }
};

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
    float scale = std::max({glm::length(glm::vec3(w[0])), glm::length(glm::vec3(w[1])), glm::length(glm::vec3(w[2]))});
    float radius = MeshRadius(item.mesh) * scale;
    MeshRef mesh = item.mesh;
    if (view != nullptr && view->pixelsPerRadian > 0.0f) {
      float distance = std::max(0.01f, glm::length(glm::vec3(w[3]) - view->eye));
      float pixels = radius / distance * view->pixelsPerRadian;
      // Full detail down to a radius of 40 pixels, then a quarter per step.
      int step = pixels > 40.0f ? 0 : pixels > 12.0f ? 1 : 2;
      mesh = MeshAtDetail(mesh, step);
    }
    BatchKey key{mesh.get(), item.material};
    auto [it, added] = index.emplace(key, list.size());
    if (added) list.push_back({mesh, item.material, {}, {}});
    list[it->second].worlds.push_back(w);
    list[it->second].radii.push_back(radius);
  }
  return out;
}

}  // namespace rr
