#pragma once
// One 3D frame as plain data: camera, sun, local lights, fog, sky, the meshes to draw, particles
// and UI lists. Whoever gathers the scene fills it; the renderer draws it; nothing here touches GL,
// so frames can be built and checked headless. All positions and directions are in the world
// frame (left-handed, y up, +z forward, +x right); the renderer does the flip for GL.
#include "platform/render/DrawList2D.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <vector>

namespace rr {

/// The eye: looks along its local +z with +y up.
struct CameraView {
  glm::vec3 position{0.0f};                       ///< world position
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};     ///< world rotation
  float fieldOfView = 60.0f;                      ///< vertical, degrees
  float nearPlane = 0.3f;                         ///< world units
  float farPlane = 1000.0f;                       ///< world units
};

/// Which shadows a light asks for; the quality's shadow setting may lower it.
enum class ShadowType { None, Hard, Soft };

/// The directional sun.
struct SunLight {
  bool enabled = true;                                     ///< off leaves ambient light only
  glm::vec3 direction = glm::normalize(glm::vec3(-0.4f, -1.0f, 0.5f));  ///< direction the light travels
  glm::vec3 color{1.0f, 0.96f, 0.88f};                     ///< linear colour
  float intensity = 1.0f;                                  ///< multiplies the colour
  ShadowType shadows = ShadowType::Soft;                   ///< asked shadow type
};

/// Kind of a local light.
enum class LightType { Point, Spot };

/// A point or spot light (headlights, fire lights, lamps).
struct LocalLight {
  LightType type = LightType::Point;        ///< point or spot
  bool enabled = true;                      ///< the on/off switch
  glm::vec3 position{0.0f};                 ///< world position
  glm::vec3 direction{0.0f, 0.0f, 1.0f};    ///< spot: where the cone points
  glm::vec3 color{1.0f};                    ///< linear colour
  float range = 10.0f;                      ///< light reaches zero at this distance
  float intensity = 1.0f;                   ///< multiplies the colour
  float spotAngle = 30.0f;                  ///< spot: full cone angle, degrees
};

/// Linear distance fog.
struct Fog {
  bool enabled = false;              ///< off draws no fog
  glm::vec3 color{0.7f, 0.75f, 0.8f};///< colour at full fog
  float start = 30.0f;               ///< distance where fog begins
  float end = 300.0f;                ///< distance of full fog
};

/// The sky gradient behind everything, and the ambient light it gives.
struct Sky {
  glm::vec3 zenith{0.25f, 0.45f, 0.85f};   ///< straight up
  glm::vec3 horizon{0.70f, 0.80f, 0.92f};  ///< at the horizon
  glm::vec3 ground{0.35f, 0.33f, 0.30f};   ///< below the horizon
  glm::vec3 ambient{0.30f, 0.32f, 0.36f};  ///< ambient light from above (half of it from below)
};

/// One mesh to draw with a material at a world matrix.
struct DrawItem {
  MeshRef mesh;                  ///< the mesh; null items are skipped
  Material material;             ///< its look
  glm::mat4 world{1.0f};         ///< mesh frame to world
};

/// How particles of a batch look.
enum class ParticleLook { Billboard, Cube };
/// How billboard particles blend.
enum class ParticleBlend { Alpha, Additive };

/// One particle to draw.
struct ParticleInstance {
  glm::vec3 position{0.0f};  ///< world position
  float size = 1.0f;         ///< world size (billboard width, cube edge)
  glm::vec4 color{1.0f};     ///< colour and opacity
  float rotation = 0.0f;     ///< billboard spin in radians, or cube turn about y
};

/// Particles of one system, drawn in one instanced call.
struct ParticleBatch {
  ParticleLook look = ParticleLook::Billboard;  ///< quads facing the camera, or small cubes
  ParticleBlend blend = ParticleBlend::Alpha;   ///< billboards: alpha or additive (fire, sparks)
  bool lit = false;                             ///< lit by the sun and lights (smoke, dust, blood)
  std::vector<ParticleInstance> particles;      ///< in any order
};

/// Everything one frame shows.
struct RenderFrame {
  CameraView camera;                      ///< the main camera
  SunLight sun;                           ///< the sun
  std::vector<LocalLight> lights;         ///< point and spot lights, nearest first not required
  Fog fog;                                ///< distance fog
  Sky sky;                                ///< sky and ambient
  std::vector<DrawItem> items;            ///< meshes to draw
  std::vector<ParticleBatch> particles;   ///< particle systems
  std::vector<DrawList2D> canvases;       ///< UI: screen lists after the scene, world lists inside it
};

}  // namespace rr
