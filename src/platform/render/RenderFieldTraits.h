#pragma once
// How render values are authored in content: enumerations by name ("Flat", "Spot", "Additive"),
// bursts as [time, count], colour keys as [t, r, g, b, a], meshes by primitive name or mesh file
// ("box", "meshes/wheel.mesh.json" under the content folder) and animators by file name.
#include "platform/engine/FieldTraits.h"
#include "platform/render/Animator.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleSystem.h"


namespace rr {

/// The kinds of light a light component can be.
enum class LightKind { Directional, Point, Spot };

RR_NAMED_ENUM(Shading, {{Shading::Smooth, "Smooth"}, {Shading::Flat, "Flat"}})
RR_NAMED_ENUM(SurfacePattern, {{SurfacePattern::None, "None"}, {SurfacePattern::Stripes, "Stripes"},
                               {SurfacePattern::Noise, "Noise"}, {SurfacePattern::Asphalt, "Asphalt"}})
RR_NAMED_ENUM(LightKind, {{LightKind::Directional, "Directional"}, {LightKind::Point, "Point"}, {LightKind::Spot, "Spot"}})
RR_NAMED_ENUM(ShadowType, {{ShadowType::None, "None"}, {ShadowType::Hard, "Hard"}, {ShadowType::Soft, "Soft"}})
RR_NAMED_ENUM(ParticleSpace, {{ParticleSpace::Local, "Local"}, {ParticleSpace::World, "World"}})
RR_NAMED_ENUM(EmitterShape, {{EmitterShape::Cone, "Cone"}, {EmitterShape::Sphere, "Sphere"}})
RR_NAMED_ENUM(ParticleLook, {{ParticleLook::Billboard, "Billboard"}, {ParticleLook::Cube, "Cube"}})
RR_NAMED_ENUM(ParticleBlend, {{ParticleBlend::Alpha, "Alpha"}, {ParticleBlend::Additive, "Additive"}})


/// Bursts: [time, count].
template <>
struct FieldTraits<ParticleBurst> {
  static const char* Name() { return "burst [time, count]"; }
  static void Read(const ParticleBurst& b, JsonOut out);
  static std::string Write(ParticleBurst& b, JsonIn j, LoadContext&, const std::string&);
  static void Copy(const ParticleBurst& s, ParticleBurst& d, const CloneMap&) { d = s; }
};

/// Colour keys: [t, r, g, b, a].
template <>
struct FieldTraits<ColorKey> {
  static const char* Name() { return "colour key [t, r, g, b, a]"; }
  static void Read(const ColorKey& k, JsonOut out);
  static std::string Write(ColorKey& k, JsonIn j, LoadContext&, const std::string&);
  static void Copy(const ColorKey& s, ColorKey& d, const CloneMap&) { d = s; }
};

/// A mesh by primitive name or by mesh file below the content folder; cached by name.
MeshRef FindMesh(const std::string& name, std::string* error);
/// An animator description by name (content/animations/NAME.animator.json); cached by name.
std::shared_ptr<const AnimatorDescription> FindAnimator(const std::string& name, std::string* error);

/// Mesh fields: the mesh's name.
template <>
struct FieldTraits<MeshRef> {
  static const char* Name() { return "mesh name"; }
  static void Read(const MeshRef& m, JsonOut out);
  static std::string Write(MeshRef& m, JsonIn j, LoadContext&, const std::string&);
  static void Copy(const MeshRef& s, MeshRef& d, const CloneMap&) { d = s; }
};

}  // namespace rr
