#pragma once
// GLSL ES 3.00 sources of the renderer's programs. The lighting code is one piece shared by the
// mesh and the particle programs.
#include <string>

namespace rr::shaders {

/// Most local lights one draw shades.
inline constexpr int kMaxLights = 16;
/// Most texture taps the mesh program takes along a slanted surface (its anisotropic filtering).
inline constexpr int kMaxAnisotropy = 16;

/// What one build of the lit programs does. Each choice is a program of its own rather than a
/// uniform branch: a software rasteriser runs both sides of a branch, so a level without shadows
/// or a material without a pattern would pay for the work all the same.
struct LitVariant {
  int shadowMode = 0;        ///< 0 no sun shadow, 1 hard, 2 soft
  bool anisotropic = false;  ///< filters the surface pattern along slants itself (meshes only)
  bool textured = false;     ///< samples the surface pattern (meshes only)
};
/// How many distinct lit variants there are; LitVariantIndex numbers them from 0.
inline constexpr int kLitVariants = 3 * 2 * 2;
/// The variant's number, 0 to kLitVariants - 1.
inline int LitVariantIndex(const LitVariant& v) {
  return (v.shadowMode * 2 + (v.anisotropic ? 1 : 0)) * 2 + (v.textured ? 1 : 0);
}

/// Lit meshes: vertex stage with instanced model and normal matrices and a per-instance tint.
std::string MeshVertex();
/// Lit meshes: fragment stage for one variant.
std::string MeshFragment(const LitVariant& variant);
/// Depth-only drawing into the sun's shadow map.
std::string ShadowVertex();
/// Depth-only fragment stage.
std::string ShadowFragment();
/// Sky gradient on a full-screen triangle at the far plane.
std::string SkyVertex();
/// Sky gradient fragment stage.
std::string SkyFragment();
/// Camera-facing particle quads.
std::string ParticleVertex();
/// Particle fragment stage, with the variant's sun shadow (its pattern choices do not apply).
std::string ParticleFragment(const LitVariant& variant);
/// UI quads.
std::string QuadVertex();
/// UI quads fragment stage.
std::string QuadFragment();

}  // namespace rr::shaders
