#pragma once
// A colour material: albedo, emission, shading and an optional procedural surface pattern. Plain
// values compared by value: equal materials on the same mesh are drawn in one instanced call.
#include <glm/glm.hpp>

#include <optional>
#include <string_view>

namespace rr {

/// How normals are taken across a triangle.
enum class Shading { Smooth, Flat };

/// A procedural texture multiplied with the albedo, for ground and road surfaces.
enum class SurfacePattern {
  None,     ///< plain colour
  Stripes,  ///< asphalt with white edge lines and a dashed centre line along v (roads)
  Noise,    ///< soft mottled noise (grass, dirt)
  Asphalt,  ///< fine dark grain
};

/// Parses "none", "stripes", "noise", "asphalt"; empty for anything else.
std::optional<SurfacePattern> SurfacePatternFromName(std::string_view name);

/// Surface look of a drawn mesh.
struct Material {
  glm::vec4 albedo{0.8f, 0.8f, 0.8f, 1.0f};  ///< base colour; alpha below 1 draws blended after opaque
  glm::vec3 emission{0.0f};                  ///< light the surface gives off itself (unaffected by shadow)
  Shading shading = Shading::Smooth;         ///< smooth vertex normals or one normal a triangle
  SurfacePattern pattern = SurfacePattern::None;  ///< optional procedural texture
  glm::vec2 patternTiling{1.0f};             ///< pattern repeats over the mesh's uv range
  bool castsShadows = true;                  ///< drawn into the sun's shadow map
  bool decal = false;                        ///< laid flat on another surface (a road on the ground), see FrameBatches
  bool operator==(const Material&) const = default;
};

}  // namespace rr
