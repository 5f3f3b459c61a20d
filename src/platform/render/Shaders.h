#pragma once
// GLSL ES 3.00 sources of the renderer's programs. The lighting code is one piece shared by the
// mesh and the particle programs.
#include <string>

namespace rr::shaders {

/// Most local lights one draw shades.
inline constexpr int kMaxLights = 16;
/// Most texture taps the mesh program takes along a slanted surface (its anisotropic filtering).
inline constexpr int kMaxAnisotropy = 16;

/// Lit meshes: vertex stage with instanced model and normal matrices and a per-instance tint.
std::string MeshVertex();
/// Lit meshes: fragment stage; `anisotropic` filters the surface pattern along slants itself.
std::string MeshFragment(bool anisotropic);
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
/// Particle fragment stage.
std::string ParticleFragment();
/// UI quads.
std::string QuadVertex();
/// UI quads fragment stage.
std::string QuadFragment();

}  // namespace rr::shaders
