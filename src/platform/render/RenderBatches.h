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
  std::vector<float> radii;        ///< each instance's bounding radius in world units
  int decalLayer = 0;              ///< 0: not a decal; 1 the lowest decal height, each higher one more
};

/// Where the frame is seen from, for choosing each part's detail by the pixels it covers.
struct DetailView {
  glm::vec3 eye{0.0f};             ///< camera position
  float pixelsPerRadian = 0.0f;    ///< viewport height over the vertical field of view
};

/// Batches of a frame, opaque ones and blended ones (albedo alpha below 1) apart. Opaque decals
/// (roads on the ground) come first, the highest first, each height with a `decalLayer` of its
/// own: drawn pulled toward the camera by that many depth steps, they hide what lies under them
/// from the depth test, so the ground under a road is not shaded as well and the two never fight
/// for a pixel far away, whatever the order the scene lists them in.
struct FrameBatches {
  std::vector<MeshBatch> opaque;       ///< decals from the top down, then the rest in order of first appearance
  std::vector<MeshBatch> transparent;  ///< in order of first appearance
  int Triangles() const;               ///< triangles of all instances
};

/// Groups items by mesh and material; items without a mesh are skipped. With a view, round
/// primitives that cover few pixels are drawn from coarser meshes (MeshAtDetail).
FrameBatches BuildBatches(const std::vector<DrawItem>& items, const DetailView* view = nullptr);

}  // namespace rr
