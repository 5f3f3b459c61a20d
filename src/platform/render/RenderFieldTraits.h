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

#undef RR_NAMED_ENUM

/// Bursts: [time, count].
template <>
struct FieldTraits<ParticleBurst> {
  static const char* Name() { return "burst [time, count]"; }
  static nlohmann::json Read(const ParticleBurst& b) { return nlohmann::json::array({b.time, b.count}); }
  static std::string Write(ParticleBurst& b, const nlohmann::json& j, LoadContext&, const std::string&) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number_integer() || j[1].get<int>() < 0)
      return "expected a burst [time in seconds, particle count]";
    b = {j[0].get<float>(), j[1].get<int>()};
    return "";
  }
  static void Copy(const ParticleBurst& s, ParticleBurst& d, const CloneMap&) { d = s; }
};

/// Colour keys: [t, r, g, b, a].
template <>
struct FieldTraits<ColorKey> {
  static const char* Name() { return "colour key [t, r, g, b, a]"; }
  static nlohmann::json Read(const ColorKey& k) { return nlohmann::json::array({k.t, k.color.r, k.color.g, k.color.b, k.color.a}); }
  static std::string Write(ColorKey& k, const nlohmann::json& j, LoadContext&, const std::string&) {
    bool ok = j.is_array() && j.size() == 5;
    for (std::size_t i = 0; ok && i < 5; ++i) ok = j[i].is_number();
    if (!ok) return "expected a colour key [t from 0 to 1, r, g, b, a]";
    k = {j[0].get<float>(), {j[1].get<float>(), j[2].get<float>(), j[3].get<float>(), j[4].get<float>()}};
    return "";
  }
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
  static nlohmann::json Read(const MeshRef& m) { return m ? nlohmann::json(m->name) : nlohmann::json(nullptr); }
  static std::string Write(MeshRef& m, const nlohmann::json& j, LoadContext&, const std::string&) {
    if (j.is_null()) {
      m.reset();
      return "";
    }
    if (!j.is_string()) return "expected a mesh: a primitive name (box, sphere, cylinder, capsule, cone, plane) or a .mesh.json file";
    std::string error;
    MeshRef found = FindMesh(j.get<std::string>(), &error);
    if (!found) return error;
    m = std::move(found);
    return "";
  }
  static void Copy(const MeshRef& s, MeshRef& d, const CloneMap&) { d = s; }
};

}  // namespace rr
