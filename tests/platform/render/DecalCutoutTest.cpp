/*
 * Builds planes with holes and whole frames of batches, then checks by area, triangle centres and
 * mesh identity what has been cut. The helpers flatten a mesh to world x and z, so a cut shows up
 * as missing area whatever triangles the cutter chose. In the frame tests BuildBatches sorts the
 * items first, and Apply then swaps meshes inside those same batches. One DecalCutouts serves each
 * layout in turn, so the last checks also see what it keeps from frame to frame.
 */
#include "platform/render/DecalCutout.h"

#include <glm/gtc/matrix_transform.hpp>

#include <gtest/gtest.h>

namespace rr {
namespace {

// Scale acts first, then the turn about y, then the move, so size is measured along the plane's
// own axes. A size of {8, 96} turned by 90 degrees covers 96 along x and 8 along z.
glm::mat4 Plane(glm::vec3 at, glm::vec2 size, float turnDegrees = 0.0f) {
  return glm::translate(glm::mat4(1.0f), at) * glm::rotate(glm::mat4(1.0f), glm::radians(turnDegrees), {0, 1, 0}) *
         glm::scale(glm::mat4(1.0f), {size.x, 1.0f, size.y});
}

// Area on the ground (x, z) a mesh covers under a world matrix, and whether any of its triangles
// has its centre inside a world rectangle.
float GroundArea(const MeshData& m, const glm::mat4& world) {
  // Sums half the absolute cross product of two edges in x and z. Height and winding drop out, and
  // triangles lying over each other count twice.
  float area = 0.0f;
  for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    glm::vec3 p[3];
    for (int k = 0; k < 3; ++k) p[k] = glm::vec3(world * glm::vec4(m.vertices[m.indices[i + k]].position, 1.0f));
    area += 0.5f * std::abs((p[1].x - p[0].x) * (p[2].z - p[0].z) - (p[2].x - p[0].x) * (p[1].z - p[0].z));
  }
  return area;
}
bool CoversInside(const MeshData& m, const glm::mat4& world, GroundRect r) {
  for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    glm::vec3 c(0.0f);
    for (int k = 0; k < 3; ++k) c += glm::vec3(world * glm::vec4(m.vertices[m.indices[i + k]].position, 1.0f)) / 3.0f;
    // The rectangle's y holds world z. Only centres strictly inside count, so a triangle that
    // touches the rim from outside is not reported, nor is one that reaches in with its centre
    // outside.
    if (c.x > r.min.x && c.x < r.max.x && c.z > r.min.y && c.z < r.max.y) return true;
  }
  return false;
}

}  // namespace

TEST(DecalCutout, PlaneWithHolesKeepsThePlanesTextureMappingAndSharesCorners) {
  // The hole is in the plane's own units, where the whole plane runs from -0.5 to 0.5. Eight cells
  // of two triangles give 16, the 4 x 4 grid of corners gives 16 vertices, and 1 - 0.5 * 0.5
  // leaves 0.75.
  MeshData cut = BuildPlaneWithHoles({{{-0.25f, -0.25f}, {0.25f, 0.25f}}});
  EXPECT_EQ(cut.TriangleCount(), 16) << "a 3 x 3 grid of cells, the middle one left out";
  EXPECT_EQ(cut.vertices.size(), 16u) << "cells share their corners";
  EXPECT_NEAR(GroundArea(cut, glm::mat4(1.0f)), 0.75f, 1e-5f);
  EXPECT_FALSE(CoversInside(cut, glm::mat4(1.0f), {{-0.25f, -0.25f}, {0.25f, 0.25f}}));
  const MeshData plane = BuildPlane();
  for (const MeshVertex& v : cut.vertices) {
    EXPECT_FLOAT_EQ(v.uv.x, v.position.x + 0.5f);
    EXPECT_FLOAT_EQ(v.uv.y, 0.5f - v.position.z);
    EXPECT_EQ(v.normal, glm::vec3(0, 1, 0));
  }
  for (const MeshVertex& v : plane.vertices) {  // the same mapping as the primitive
    EXPECT_FLOAT_EQ(v.uv.x, v.position.x + 0.5f);
    EXPECT_FLOAT_EQ(v.uv.y, 0.5f - v.position.z);
  }
  // Triangles wind as the primitive's do (facing up).
  for (std::size_t i = 0; i + 2 < cut.indices.size(); i += 3) {
    glm::vec3 a = cut.vertices[cut.indices[i]].position, b = cut.vertices[cut.indices[i + 1]].position,
              c = cut.vertices[cut.indices[i + 2]].position;
    // A triangle squashed to a line would give 0 here, so this rejects empty triangles as well as
    // flipped ones.
    EXPECT_GT(glm::cross(b - a, c - a).y, 0.0f);
  }
}

TEST(DecalCutout, TheGroundUnderBigFlatDecalsIsCutOutAndNothingElse) {
  Material ground, road;
  ground.albedo = {0, 1, 0, 1};
  road.albedo = {0.3f, 0.3f, 0.3f, 1};
  road.decal = true;
  const MeshRef plane = PrimitiveMesh("plane");
  const glm::mat4 groundAt = Plane({0, 0, 0}, {100, 100});
  // The outline of the 8 x 96 road centred on the origin: half of each side either way.
  const GroundRect roadRect{{-4, -48}, {4, 48}};
  struct Case {
    const char* what;
    glm::mat4 ground;
    glm::mat4 decal;
    float keptArea;  // ground left, world square units
  };
  // Each hole stops this far inside the decal's edge, so a fully covered cut loses twice the
  // overlap per side. The road centred at z = 40 runs from -8 to 88 but the ground ends at 50: 58
  // units lie on it, and only the one end within the ground is drawn in, hence 58 - o.
  const float o = kDecalCutoutOverlap;
  const Case cases[] = {
      {"a road across the ground", groundAt, Plane({0, 0.01f, 0}, {8, 96}), 10000.0f - (8 - 2 * o) * (96 - 2 * o)},
      {"a road running off the ground's edge", groundAt, Plane({0, 0.01f, 40}, {8, 96}), 10000.0f - (8 - 2 * o) * (58 - o)},
      {"a lane dash, too small to cut", groundAt, Plane({0, 0.02f, 0}, {0.25f, 3}), 10000.0f},
      {"a decal far above the ground", groundAt, Plane({0, 2.0f, 0}, {8, 96}), 10000.0f},
      {"a cross road turned a quarter", groundAt, Plane({0, 0.01f, 0}, {8, 96}, 90.0f), 10000.0f - (8 - 2 * o) * (96 - 2 * o)},
      {"a ground turned a quarter", Plane({0, 0, 0}, {100, 100}, -90.0f), Plane({0, 0.01f, 0}, {8, 96}),
       10000.0f - (8 - 2 * o) * (96 - 2 * o)},
      {"a road at a slant", groundAt, Plane({0, 0.01f, 0}, {8, 96}, 30.0f), 10000.0f},
      {"a ground at a slant", Plane({0, 0, 0}, {100, 100}, 45.0f), Plane({0, 0.01f, 0}, {8, 96}), 10000.0f},
  };
  DecalCutouts cutouts;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The ground is listed first but comes out second: the checks below rely on decals being
    // sorted ahead of what they lie on.
    FrameBatches b = BuildBatches({{plane, ground, c.ground}, {plane, road, c.decal}});
    cutouts.Apply(b);
    ASSERT_EQ(b.opaque.size(), 2u);
    EXPECT_EQ(b.opaque[0].material.albedo, road.albedo) << "the decal is drawn as it was";
    EXPECT_EQ(b.opaque[0].mesh, plane);
    const MeshBatch& g = b.opaque[1];
    ASSERT_EQ(g.worlds.size(), 1u);
    EXPECT_EQ(g.material.albedo, ground.albedo);
    EXPECT_EQ(g.worlds[0], c.ground);
    EXPECT_NEAR(GroundArea(*g.mesh, g.worlds[0]), c.keptArea, 0.01f);
    // Uncut cases carry the literal 10000, so exact float comparison tells them apart from the cut
    // ones.
    EXPECT_EQ(g.mesh == plane, c.keptArea == 10000.0f) << "an uncut ground keeps the shared plane";
  }
  // A lower decal is cut under a higher one, in its own layer; a building standing on the ground
  // cuts it, a box hanging above it does not.
  Material crossing = road;
  crossing.albedo = {0.5f, 0.5f, 0.5f, 1};
  Material wall;
  // The footprints are chosen so that areas simply subtract. The crossing lies within the road and
  // takes no further ground, and the standing box covers 15 to 25 in x and z, well clear of the
  // road's -4 to 4.
  FrameBatches layered = BuildBatches({{plane, ground, groundAt},
                                       {plane, road, Plane({0, 0.01f, 0}, {8, 96})},
                                       {plane, crossing, Plane({0, 0.02f, 0}, {8, 8})},
                                       {PrimitiveMesh("box"), wall, Plane({20, 5, 20}, {10, 10}) * glm::scale(glm::mat4(1.0f), {1, 10, 1})},
                                       {PrimitiveMesh("box"), wall, Plane({-20, 5, 20}, {10, 10})}});
  cutouts.Apply(layered);
  ASSERT_EQ(layered.opaque.size(), 4u) << "the two boxes are one batch";
  EXPECT_EQ(layered.opaque[0].material.albedo, crossing.albedo);
  EXPECT_EQ(layered.opaque[0].mesh, plane) << "nothing lies on the crossing";
  EXPECT_EQ(layered.opaque[1].material.albedo, road.albedo);
  EXPECT_EQ(layered.opaque[1].decalLayer, 1) << "the cut road keeps its layer";
  EXPECT_NEAR(GroundArea(*layered.opaque[1].mesh, layered.opaque[1].worlds[0]), 8 * 96 - (8 - 2 * o) * (8 - 2 * o), 0.01f);
  EXPECT_EQ(layered.opaque[2].material.albedo, ground.albedo);
  EXPECT_NEAR(GroundArea(*layered.opaque[2].mesh, groundAt), 10000.0f - (8 - 2 * o) * (96 - 2 * o) - (10 - 2 * o) * (10 - 2 * o),
              0.01f)
      << "the road and the standing building cut the ground; the box hanging at 4.5..5.5 m does not";

  // Frame after frame the same cut mesh is drawn; a changed layout makes a new one.
  FrameBatches first = BuildBatches({{plane, ground, groundAt}, {plane, road, Plane({0, 0.01f, 0}, {8, 96})}});
  // Both frames are built afresh, so equal mesh pointers can only come from what cutouts remembers
  // between calls.
  cutouts.Apply(first);
  FrameBatches second = BuildBatches({{plane, ground, groundAt}, {plane, road, Plane({0, 0.01f, 0}, {8, 96})}});
  cutouts.Apply(second);
  EXPECT_EQ(first.opaque[1].mesh, second.opaque[1].mesh);
  EXPECT_EQ(cutouts.CachedMeshes(), 1u) << "meshes of layouts no longer drawn are dropped";
  // The rectangle shrinks by the overlap and a further thousandth, so rounding at the hole's rim
  // cannot fail the check.
  EXPECT_FALSE(CoversInside(*second.opaque[1].mesh, groundAt,
                            {roadRect.min + glm::vec2(o + 1e-3f), roadRect.max - glm::vec2(o + 1e-3f)}));
}

}  // namespace rr
