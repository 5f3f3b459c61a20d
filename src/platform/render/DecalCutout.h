#pragma once
// The ground under opaque decals and buildings, left out of the frame. A road laid on the ground
// hides the ground beneath it, yet the ground's triangles still cover those pixels: with
// multisampling the software rasteriser shades every pixel a triangle covers, hidden or not, so
// the ground under the roads cost as much as the ground in view at the anti-aliased quality
// levels. A flat plane (the unit "plane" primitive, its sides along the world's axes: the ground,
// or a decal under a higher one) with decal planes on it, or boxes standing on it, is drawn
// instead from a mesh of the same plane with the cells under them cut out; its texture
// coordinates are the plane's own, so what shows is the same. Each cut keeps kDecalCutoutOverlap
// of ground under the decal's edge, so no crack opens along it. GL-free, so the cut is checked headless.
#include "platform/render/RenderBatches.h"

#include <memory>
#include <vector>

namespace rr {

/// Ground left under a decal's edge, in world units.
inline constexpr float kDecalCutoutOverlap = 0.05f;
/// Decals and boxes smaller than this (world square units) cut nothing: lane dashes and parking
/// lines are not worth the cells; a zebra stripe (3) is.
inline constexpr float kDecalCutoutSmallest = 2.0f;
/// How far above the ground a decal may lie and still count as laid on it.
inline constexpr float kDecalCutoutHeight = 0.5f;
/// Holes cut into one plane at most (the biggest), so its grid of cells stays small.
inline constexpr std::size_t kDecalCutoutMostHoles = 24;

/// A rectangle on the ground, in world x and z.
struct GroundRect {
  glm::vec2 min{0.0f};  ///< smallest x and z
  glm::vec2 max{0.0f};  ///< largest x and z
  bool operator==(const GroundRect&) const = default;
};

/// The plane mesh (1 x 1, facing +y, texture coordinates as the "plane" primitive's) with the
/// cells inside any of the rectangles left out; rectangles are in the plane's own units
/// (-0.5..0.5). Cells share their corners, so the mesh is watertight.
MeshData BuildPlaneWithHoles(const std::vector<GroundRect>& holes);

/// Cuts the ground under decals out of a frame's batches, keeping the cut meshes from frame to
/// frame while the ground and its decals stay where they are.
class DecalCutouts {
 public:
  /// Replaces each flat plane that higher decals or boxes standing on it hide in part with its
  /// cut mesh (in a batch of its own, same material and decal layer, right after the batch it
  /// came from); leaves every other batch as it is.
  void Apply(FrameBatches& batches);
  /// Cut meshes kept (for tests).
  std::size_t CachedMeshes() const { return cache_.size(); }

 private:
  struct Entry {
    glm::mat4 world{1.0f};
    std::vector<GroundRect> holes;
    MeshRef mesh;
    bool used = false;
  };
  std::vector<Entry> cache_;
  MeshRef CutMesh(const glm::mat4& world, const std::vector<GroundRect>& holes);
};

}  // namespace rr
