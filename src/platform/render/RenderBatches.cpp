#include "platform/render/RenderBatches.h"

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

FrameBatches BuildBatches(const std::vector<DrawItem>& items) {
  FrameBatches out;
  std::unordered_map<BatchKey, std::size_t, BatchKeyHash> index;
  for (const DrawItem& item : items) {
    if (!item.mesh) continue;
    bool blended = item.material.albedo.a < 1.0f;
    auto& list = blended ? out.transparent : out.opaque;
    BatchKey key{item.mesh.get(), item.material};
    auto [it, added] = index.emplace(key, list.size());
    if (added) list.push_back({item.mesh, item.material, {}});
    list[it->second].worlds.push_back(item.world);
  }
  return out;
}

}  // namespace rr
