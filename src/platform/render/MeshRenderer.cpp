/*
 * Binds the authored field names to the members and, on request, copies the look fields into a
 * fresh Material. The mesh stays out of that copy, and a new look field has to be added to both
 * functions.
 */
#include "platform/render/MeshRenderer.h"

namespace rr {

void MeshRenderer::Describe(TypeBuilder<MeshRenderer>& t) {
  t.Field("mesh", &MeshRenderer::mesh)
      .Field("albedo", &MeshRenderer::albedo)
      .Field("emission", &MeshRenderer::emission)
      .Field("shading", &MeshRenderer::shading)
      .Field("pattern", &MeshRenderer::pattern)
      .Field("patternTiling", &MeshRenderer::patternTiling)
      .Field("castsShadows", &MeshRenderer::castsShadows)
      .Field("decal", &MeshRenderer::decal);
}

RR_REGISTER(MeshRenderer)

Material MeshRenderer::GetMaterial() const {
  Material m;
  m.albedo = albedo;
  m.emission = emission;
  m.shading = shading;
  m.pattern = pattern;
  m.patternTiling = patternTiling;
  m.castsShadows = castsShadows;
  m.decal = decal;
  return m;
}

}  // namespace rr
