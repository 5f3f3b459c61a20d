#pragma once
// Groups a frame's draw items into one batch per mesh and material pair, so the renderer issues
// one instanced draw call per pair. GL-free: counts can be checked headless.
#include "platform/render/RenderFrame.h"

#include <vector>

namespace rr {

/// All instances of one mesh with one material.
struct MeshBatch {
  MeshRef mesh;                    ///< the shared mesh
  Material material;               ///< the shared material
  std::vector<glm::mat4> worlds;   ///< one world matrix per instance, in item order
};

/// Batches of a frame, opaque ones and blended ones (albedo alpha below 1) apart.
struct FrameBatches {
  std::vector<MeshBatch> opaque;       ///< in order of first appearance
  std::vector<MeshBatch> transparent;  ///< in order of first appearance
  int Triangles() const;               ///< triangles of all instances
};

/// Groups items by mesh and material; items without a mesh are skipped.
FrameBatches BuildBatches(const std::vector<DrawItem>& items);

}  // namespace rr
