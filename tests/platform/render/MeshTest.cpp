/*
 * Checks the geometry of the named primitives, the JSON mesh parser and the grouping that
 * BuildBatches does. The primitive test compares each mesh with its expected extent and winding,
 * while the parser tests feed short JSON texts and compare the start of the error string. The
 * batch tests build lists of DrawItem values and read back the order, size and decal layer of the
 * resulting batches. They rely on PrimitiveMesh giving an equal MeshRef whenever it is asked for
 * the same name.
 */
#include "platform/engine/Log.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderBatches.h"

#include <glm/gtc/matrix_transform.hpp>

#include <gtest/gtest.h>

namespace rr {

// Every primitive: triangles wind outward (the renderer culls on that), normals are unit, and
// the mesh fits the documented size.
TEST(Mesh, PrimitivesWindOutwardAndFitTheirDocumentedBox) {
  struct Case {
    const char* name;
    glm::vec3 extent;
  };
  const Case cases[] = {{"box", {1, 1, 1}},      {"sphere", {1, 1, 1}}, {"cylinder", {1, 1, 1}},
                        {"capsule", {1, 2, 1}},  {"cone", {1, 1, 1}},   {"plane", {1, 0, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MeshRef mesh = PrimitiveMesh(c.name);
    ASSERT_TRUE(mesh);
    ASSERT_GT(mesh->TriangleCount(), 0);
    // The bounds start inverted, so the first vertex replaces both.
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const MeshVertex& v : mesh->vertices) {
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
      EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
    }
    for (int a = 0; a < 3; ++a) EXPECT_NEAR(hi[a] - lo[a], c.extent[a], 1e-3f);
    int inward = 0;
    for (std::size_t i = 0; i < mesh->indices.size(); i += 3) {
      const MeshVertex& a = mesh->vertices[mesh->indices[i]];
      const MeshVertex& b = mesh->vertices[mesh->indices[i + 1]];
      const MeshVertex& d = mesh->vertices[mesh->indices[i + 2]];
      // The cross product points to the side from which a, b, d run counter-clockwise. Its length
      // is twice the triangle's area, so the length test below skips slivers whose direction means
      // nothing. The flat plane is tested against +y, because its centres lie in its own plane and
      // their dot product with the face would be zero.
      glm::vec3 face = glm::cross(b.position - a.position, d.position - a.position);
      glm::vec3 centre = (a.position + b.position + d.position) / 3.0f;
      // For these convex shapes centred on the origin, outward means away from the centre.
      if (glm::length(face) > 1e-7f && glm::dot(face, c.extent.y == 0 ? glm::vec3(0, 1, 0) : centre) < 0.0f) ++inward;
    }
    EXPECT_EQ(inward, 0);
  }
}

TEST(Mesh, UnknownPrimitiveNamesTheKnownOnes) {
  Log::StartCapture();
  EXPECT_FALSE(PrimitiveMesh("cube"));
  // An ASSERT, because the next line indexes the first message.
  ASSERT_EQ(Log::Captured().size(), 1u);
  EXPECT_NE(Log::Captured()[0].text.find("box, sphere, cylinder, capsule, cone, plane"), std::string::npos);
  Log::StopCapture();
}

TEST(Mesh, FileReadsTrianglesAndComputesNormals) {
  std::string error;
  // The text has no normals, so the parser must derive them from the winding.
  MeshRef mesh = ParseMeshJson(R"({"format": 1, "positions": [0,0,0, 1,0,0, 0,0,1], "indices": [0, 2, 1]})",
                               "tri.mesh.json", &error);
  ASSERT_TRUE(mesh) << error;
  EXPECT_EQ(mesh->TriangleCount(), 1);
  // cross(b - a, c - a) with b = (0,0,1), c = (1,0,0) points up.
  EXPECT_NEAR(mesh->vertices[0].normal.y, 1.0f, 1e-5f);
}

TEST(Mesh, BadFilesSayWhereAndWhat) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // Each expected text is the file name, the JSON path of the bad value and the message. A fault
  // in the whole document has an empty path, hence the double colon. Three position numbers make
  // one vertex, so 0 is the only valid index and the 3 at /indices/2 is refused.
  const Case cases[] = {
      {"{", "tri.mesh.json: : not valid JSON"},
      {R"({"positions": [0,0,0], "indices": [0,0,0]})", "tri.mesh.json: /format: expected format 1"},
      {R"({"format": 1, "positions": [0,0], "indices": [0,0,0]})", "tri.mesh.json: /positions:"},
      {R"({"format": 1, "positions": [0,0,0], "indices": [0,0,3]})", "tri.mesh.json: /indices/2: expected a vertex index from 0 to 0"},
      {R"({"format": 1, "positions": [0,0,0], "normals": [1], "indices": [0,0,0]})", "tri.mesh.json: /normals:"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseMeshJson(c.text, "tri.mesh.json", &error));
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(error.rfind(c.expected, 0), 0u) << error;
  }
  std::string error;
  EXPECT_FALSE(LoadMeshFile("/nonexistent/x.mesh.json", &error));
  EXPECT_NE(error.find("cannot open"), std::string::npos);
}

TEST(RenderBatches, OneBatchPerMeshAndMaterialPair) {
  std::vector<DrawItem> items;
  Material red, blue, glass;
  red.albedo = {1, 0, 0, 1};
  blue.albedo = {0, 0, 1, 1};
  glass.albedo = {1, 1, 1, 0.5f};
  // Ten rounds give 30 items in three mesh and material pairs, which must become three opaque
  // batches of ten instances.
  for (int i = 0; i < 10; ++i) {
    items.push_back({PrimitiveMesh("box"), red, glm::mat4(1.0f)});
    items.push_back({PrimitiveMesh("box"), blue, glm::mat4(1.0f)});
    items.push_back({PrimitiveMesh("sphere"), red, glm::mat4(1.0f)});
  }
  // An alpha of 0.5 sends this box to the transparent list, though its mesh is shared with opaque
  // items.
  items.push_back({PrimitiveMesh("box"), glass, glm::mat4(1.0f)});
  // An item without a mesh must be dropped: it adds no batch and no triangles to the counts below.
  items.push_back({nullptr, red, glm::mat4(1.0f)});
  FrameBatches b = BuildBatches(items);
  ASSERT_EQ(b.opaque.size(), 3u);
  ASSERT_EQ(b.transparent.size(), 1u);
  EXPECT_EQ(b.opaque[0].worlds.size(), 10u);
  EXPECT_EQ(b.opaque[2].mesh, PrimitiveMesh("sphere"));
  // The 21 boxes are 10 red, 10 blue and the glass one, so transparent batches count too.
  EXPECT_EQ(b.Triangles(), 21 * PrimitiveMesh("box")->TriangleCount() + 10 * PrimitiveMesh("sphere")->TriangleCount());
}

}  // namespace rr

namespace rr {

TEST(RenderBatches, DecalsComeFirstFromTheTopDownEachHeightALayerOfItsOwn) {
  auto at = [](float y) { return glm::translate(glm::mat4(1.0f), glm::vec3(0, y, 0)); };
  Material ground, lane, cross, patch, box;
  ground.albedo = {0, 1, 0, 1};
  lane.albedo = {0.5f, 0.4f, 0.3f, 1};
  cross.albedo = {0.4f, 0.4f, 0.4f, 1};
  patch.albedo = {0.3f, 0.2f, 0.1f, 1};
  box.albedo = {1, 0, 0, 1};
  lane.decal = cross.decal = patch.decal = true;
  // The ground listed first, as levels do, with the roads on it at 1 cm and the crossing above.
  std::vector<DrawItem> items{{PrimitiveMesh("plane"), ground, at(0.0f)},   {PrimitiveMesh("plane"), lane, at(0.01f)},
                              {PrimitiveMesh("box"), box, at(1.0f)},        {PrimitiveMesh("plane"), cross, at(0.011f)},
                              {PrimitiveMesh("plane"), patch, at(0.01f)},   {PrimitiveMesh("plane"), lane, at(0.005f)}};
  FrameBatches b = BuildBatches(items);
  struct Expected {
    glm::vec4 albedo;
    int decalLayer;
  };
  // Layers number the distinct decal heights from the lowest up: 0.01 is layer 1 and 0.011 is
  // layer 2. Lane and patch share a height, so they share layer 1 and keep their listed order. The
  // lane instance at 0.005 makes no layer, since its batch counts at 0.01. Whatever is no decal
  // has layer 0 and follows in listed order.
  const Expected expected[] = {{cross.albedo, 2}, {lane.albedo, 1}, {patch.albedo, 1}, {ground.albedo, 0}, {box.albedo, 0}};
  ASSERT_EQ(b.opaque.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(b.opaque[i].material.albedo, expected[i].albedo) << "batch " << i;
    EXPECT_EQ(b.opaque[i].decalLayer, expected[i].decalLayer) << "batch " << i;
  }
  EXPECT_EQ(b.opaque[1].worlds.size(), 2u) << "a batch is as high as its highest instance";
}

}  // namespace rr
