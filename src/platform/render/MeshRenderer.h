#pragma once
// Draws a mesh at its node with a colour material. Authored fields: mesh (primitive name or
// .mesh.json file), albedo, emission, shading ("Smooth", "Flat"), pattern ("None", "Stripes",
// "Noise", "Asphalt"), patternTiling, castsShadows, decal (a road or a patch laid on the ground:
// the ground under it is neither shaded nor seen through it, however far). Drawn while enabled on an active node.
#include "platform/engine/Component.h"
#include "platform/engine/TypeBuilder.h"
#include "platform/render/RenderFieldTraits.h"

namespace rr {

/// A mesh on a node.
class MeshRenderer : public Component {
  RR_TYPE(MeshRenderer)

 public:
  MeshRef mesh = PrimitiveMesh("box");        ///< what is drawn
  glm::vec4 albedo{0.8f, 0.8f, 0.8f, 1.0f};   ///< base colour (alpha below 1: see-through)
  glm::vec3 emission{0.0f};                   ///< light given off
  Shading shading = Shading::Smooth;          ///< normals
  SurfacePattern pattern = SurfacePattern::None;  ///< procedural texture
  glm::vec2 patternTiling{1.0f};              ///< pattern repeats
  bool castsShadows = true;                   ///< in the sun's shadow map
  bool decal = false;                         ///< laid on the surface under it (roads, patches)

  /// The material the fields describe.
  Material GetMaterial() const;
};

}  // namespace rr
