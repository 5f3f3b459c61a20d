/*
 * Draws a gathered frame with OpenGL ES 3: a depth map from the sun, the lit scene in an offscreen
 * target, the sky, the blended surfaces, the screen canvases, and last a copy to the window. Impl
 * keeps the GL objects and the values of the current frame. Its Render() first fits targets and
 * textures to the settings, then picks lights and batches, because later steps read the sizes,
 * matrices and masks these leave behind. Init() must succeed before anything is drawn, and the GL
 * context must be current for drawing, reading back and shutting down.
 */
#include "platform/render/Renderer.h"

#include "platform/engine/Log.h"
#include "platform/render/DecalCutout.h"
#include "platform/render/GlProgram.h"
#include "platform/render/GpuCache.h"
#include "platform/render/LightTiles.h"
#include "platform/render/PatternTexture.h"
#include "platform/render/PngWriter.h"
#include "platform/render/QuadDrawer.h"
#include "platform/render/RenderBatches.h"
#include "platform/render/Shaders.h"

#include <GLES3/gl3.h>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <cstring>

namespace rr {
namespace {

// 29 floats, 116 bytes an instance. PushMatrix writes them in this order and DrawBatch points its
// attributes at floats 0, 16 and 25, so a change to the layout must be made in all three places.
constexpr int kInstanceFloats = 16 + 9 + 4;          // model, normal matrix, tint
// The order DrawParticles writes and Init describes to GL: position and size at float 0, colour at
// 4, rotation at 8.
constexpr int kParticleFloats = 9;                   // position, size, colour, rotation
constexpr float kSmallestShadowCaster = 0.06f;     // world radius below which a part casts no shadow

// The world is left-handed with +z forward; GL's eye looks down -z. Mirroring z between the
// camera's inverse and the projection maps one onto the other.
const glm::mat4 kFlipZ = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));

// A handle of 0 means the object does not exist; the cache's release function tests for that and
// resets the struct afterwards.
struct GpuMesh {
  GLuint vao = 0;
  GLuint vbo = 0;
  GLuint ibo = 0;
  GLsizei indexCount = 0;
};

// An offscreen picture made of renderbuffers, which can be drawn to, blitted and read but not
// sampled by a shader. That is why the later steps move pictures between targets with blits.
struct Target {
  GLuint fbo = 0;
  GLuint color = 0;
  GLuint depth = 0;
  glm::ivec2 size{0};
  int samples = 0;       // as asked
  int drawnSamples = 0;  // what the device made (it may round a count up to one it has)
};

// Resetting to a default Target also zeroes the size and fbo, which is how ApplyCostlySettings and
// ReadPixels see that the target is gone.
void FreeTarget(Target& t) {
  if (t.fbo != 0) glDeleteFramebuffers(1, &t.fbo);
  if (t.color != 0) glDeleteRenderbuffers(1, &t.color);
  if (t.depth != 0) glDeleteRenderbuffers(1, &t.depth);
  t = Target{};
}

// Replaces whatever t held and leaves the new framebuffer bound. A samples value of 0 gives
// ordinary single-sample storage. On false, t still holds the incomplete objects and the sizes
// asked for, so the caller has to build it again or free it.
bool MakeTarget(Target& t, glm::ivec2 size, int samples, bool withDepth) {
  FreeTarget(t);
  t.size = size;
  t.samples = samples;
  glGenFramebuffers(1, &t.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glGenRenderbuffers(1, &t.color);
  glBindRenderbuffer(GL_RENDERBUFFER, t.color);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
  // GL may grant more samples than asked, for instance 4 for a request of 2. The real number is
  // kept apart from the asked one, so comparing settings with t.samples does not trigger a rebuild
  // each frame.
  glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &t.drawnSamples);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
  if (withDepth) {
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  }
  return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

// Camera-to-world transform without scale. Its first three columns are the camera's right, up and
// forward directions, which DrawParticles reads from it. The rotation is normalised because a
// quaternion off unit length would bring in scale.
glm::mat4 CameraWorld(const CameraView& c) {
  return glm::translate(glm::mat4(1.0f), c.position) * glm::mat4_cast(glm::normalize(c.rotation));
}

// Appends one instance of kInstanceFloats floats. Normals get the inverse transpose so that they
// stay at right angles to the surface under uneven scale: with a scale of (2, 1, 1) positions
// stretch by 2 in x while normals shrink by 0.5 there.
void PushMatrix(std::vector<float>& out, const glm::mat4& world, const glm::vec4& tint) {
  const float* m = &world[0][0];
  out.insert(out.end(), m, m + 16);
  glm::mat3 n = glm::inverseTranspose(glm::mat3(world));
  const float* nm = &n[0][0];
  out.insert(out.end(), nm, nm + 9);
  out.insert(out.end(), {tint.r, tint.g, tint.b, tint.a});
}

// The six planes of the clip volume of a world-to-clip matrix, each (inward normal, offset), so a
// point p is inside when dot(normal, p) + offset >= 0 for all six.
std::array<glm::vec4, 6> ClipPlanes(const glm::mat4& m) {
  // glm indexes by column first, so a row of the matrix is gathered across the four columns. A
  // clip-space point is inside when -w <= x <= w; the left half of that, x + w >= 0, is rowW +
  // rowX applied to the world point, and the other planes follow the same way.
  const glm::vec4 rowX(m[0][0], m[1][0], m[2][0], m[3][0]);
  const glm::vec4 rowY(m[0][1], m[1][1], m[2][1], m[3][1]);
  const glm::vec4 rowZ(m[0][2], m[1][2], m[2][2], m[3][2]);
  const glm::vec4 rowW(m[0][3], m[1][3], m[2][3], m[3][3]);
  std::array<glm::vec4, 6> planes = {rowW + rowX, rowW - rowX, rowW + rowY, rowW - rowY, rowW + rowZ, rowW - rowZ};
  for (glm::vec4& plane : planes) {
    // Dividing by the normal's length turns the plane's value into a distance in world units,
    // which is what lets callers compare it with a sphere's radius. A plane without a direction is
    // left as it is, to avoid dividing by zero.
    const float length = glm::length(glm::vec3(plane));
    if (length > 0.0f) plane /= length;
  }
  return planes;
}

// Whether a sphere reaches into a clip volume, given by its six planes (ClipPlanes).
bool SphereInView(const std::array<glm::vec4, 6>& view, glm::vec3 centre, float radius) {
  // A sphere is rejected when its centre lies more than its radius behind one plane: at distance
  // -3, radius 2 is out and radius 4 stays. The test errs towards keeping, since a sphere near a
  // corner can pass all six planes and still miss the volume.
  for (const glm::vec4& plane : view)
    if (glm::dot(glm::vec3(plane), centre) + plane.w < -radius) return false;
  return true;
}

// Whether a caster's shadow can fall into the view: a sphere wholly outside one of the view's
// planes whose shadow, cast along the sun's direction, only runs further out shades no pixel.
bool ShadowReachesView(const std::array<glm::vec4, 6>& view, glm::vec3 sunDirection, glm::vec3 centre, float radius) {
  // A caster is dropped when one plane has it fully outside and the sunlight does not travel back
  // towards the inside of that plane. With the sun straight down, an object above the view is
  // kept, because its shadow falls into it, while one below the bottom plane is dropped.
  for (const glm::vec4& plane : view)
    if (glm::dot(glm::vec3(plane), centre) + plane.w < -radius && glm::dot(glm::vec3(plane), sunDirection) <= 0.0f)
      return false;
  return true;
}

}  // namespace

// All GL objects, caches and per-frame values behind the public Renderer. Methods hand results to
// each other through the members: ComputeSunMatrix fills sunViewProj, ChooseLights the light
// arrays, and UseLit later sends both to the programs.
struct Renderer::Impl {
  bool ready = false;
  RenderSettings settings;
  RendererState state;
  RenderStats stats;

  // The lit programs, one per variant (Shaders.h says why), each built when first drawn with;
  // the frame number whose lighting each one holds, so a frame gives it its lighting once.
  std::array<GlProgram, shaders::kLitVariants> meshPrograms, particlePrograms;
  // Set before a build is attempted, so a variant that fails to compile is not compiled again on
  // each draw.
  std::array<bool, shaders::kLitVariants> meshTried{}, particleTried{};
  std::array<std::uint64_t, shaders::kLitVariants> meshLitFrame{}, particleLitFrame{};
  // Raised at the start of each drawn frame, so the first one is 1 and a stored 0 means the
  // program has not been lit yet.
  std::uint64_t frameNumber = 0;
  GlProgram* mesh = nullptr;  // the lit mesh program drawing now
  GlProgram shadow, sky;
  QuadDrawer quads;
  // GPU copies of meshes, made by the first function and released by the second. The vertex array
  // records attributes 0 to 2 for the mesh's own data; slots 3 to 10 are left for the instance
  // data that DrawBatch attaches.
  GpuCache<MeshData, GpuMesh> meshes{
      [](const MeshData& m, GpuMesh& g) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.vertices.size() * sizeof(MeshVertex)),
                     m.vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
        // The index buffer binding belongs to the bound vertex array, so it is made while g.vao is
        // bound. Unbinding the vertex array afterwards keeps later index buffer bindings from
        // changing this mesh.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices.size() * sizeof(std::uint32_t)),
                     m.indices.data(), GL_STATIC_DRAW);
        g.indexCount = static_cast<GLsizei>(m.indices.size());
        glBindVertexArray(0);
      },
      [](GpuMesh& g) {
        if (g.vao != 0) glDeleteVertexArrays(1, &g.vao);
        if (g.vbo != 0) glDeleteBuffers(1, &g.vbo);
        if (g.ibo != 0) glDeleteBuffers(1, &g.ibo);
        g = GpuMesh{};
      }};

  GLuint instanceBuffer = 0;
  GLuint particleBuffer = 0;
  GLuint quadCorners = 0;
  GLuint particleVao = 0;
  GLuint emptyVao = 0;
  std::array<GLuint, 4> patterns{};  // one texture per SurfacePattern
  GLuint shadowTexture = 0;
  GLuint lightTiles = 0;  // the frame's LightTileMasks, one unsigned 16-bit texel per tile
  glm::ivec2 lightTilesSize{0};
  GLuint shadowFbo = 0;
  Target scene, resolved, resolvedScaled;  // resolvedScaled: the samples resolved before upscaling
  DecalCutouts decalCutouts;  // the ground under roads, left out (DecalCutout.h says why)
  // These three vectors are members so that their memory is reused from frame to frame. cubeData
  // is separate from instanceData because the latter must survive the cube particles: the
  // transparent pass uploads it again.
  std::vector<float> instanceData;
  std::vector<float> particleData;
  std::vector<float> cubeData;
  int maxTextureSize = 0;
  // The asked value each fallback information line was written for, so it is written once.
  int notedSamples = 0, notedRoundedSamples = 0, notedAnisotropy = 0, notedShadowSize = 0;

  // World to clip for the frame's camera. Render sets it before ChooseLights, which cuts its
  // culling planes from it.
  glm::mat4 viewProj{1.0f};
  glm::mat4 sunViewProj{1.0f};
  int shadowMode = 0;
  // Width of one shadow map texel in world units, set by ComputeSunMatrix and used to scale the
  // offset along the normal in SetLighting.
  float shadowTexelWorld = 0.0f;

  bool Init();
  void Shutdown();
  void ApplyCostlySettings(glm::ivec2 size);
  void MakePatternTextures();
  void MakeShadowMap(int size);
  void Render(const RenderFrame& frame, glm::ivec2 size);
  // This frame's local lights: the nearest that reach into the view, up to the quality's count,
  // with the screen tiles each can reach.
  void ChooseLights(const RenderFrame& frame, float aspect);
  std::array<glm::vec4, shaders::kMaxLights> lightPosFalloff{};  // position, 1 / range squared
  std::array<glm::vec3, shaders::kMaxLights> lightColor{};
  std::array<glm::vec4, shaders::kMaxLights> lightCone{};  // see the lighting code in Shaders.cpp
  void SetLighting(GlProgram& program, const RenderFrame& frame);
  // Makes the lit program for this frame's shadows and the material current, building it and
  // giving it the frame's lighting as needed; null when it does not build.
  GlProgram* UseLit(bool particles, bool textured, const RenderFrame& frame);
  void ComputeSunMatrix(const RenderFrame& frame, float aspect);
  // The largest size_t, a count no batch can reach, standing for the whole batch. A plain 0 would
  // not do, as it is a valid number of instances.
  static constexpr std::size_t kAllInstances = ~std::size_t{0};
  void DrawBatch(const MeshBatch& batch, std::size_t firstInstance, bool shadowPass, float tintEmission,
                 std::size_t instances = kAllInstances);
  // Appends the instances of each opaque batch that cast a visible shadow into the sun's map:
  // inside the map, big enough to show, and with a shadow that can fall into the view.
  std::size_t AppendShadowCasters(const FrameBatches& batches, std::size_t next,
                                  std::vector<std::pair<std::size_t, std::size_t>>& casters, glm::vec3 sunDirection);
  void DrawParticles(const RenderFrame& frame, bool blendedPass, const FrameBatches& batches);
};

// Builds what does not depend on the settings; targets, patterns and the shadow map wait for the
// first Render. The version string is null when no context is current, so that case is caught
// before any other GL call. A false return leaves ready unset, which makes Render return early.
bool Renderer::Impl::Init() {
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  if (version == nullptr || std::strstr(version, "OpenGL ES 3") == nullptr) {
    Log::Error(std::string("The renderer needs an OpenGL ES 3.0 context; the current one is ") +
               (version != nullptr ? version : "missing") + ": open the Window first");
    return false;
  }
  // The plainest lit variants are built now, so a context that cannot build them fails here.
  meshTried.fill(false);
  particleTried.fill(false);
  // Numbers from an earlier run must go, because frameNumber restarts at 0 and a new program could
  // otherwise seem to hold the lighting of a coming frame.
  meshLitFrame.fill(0);
  particleLitFrame.fill(0);
  frameNumber = 0;
  const shaders::LitVariant plain;
  const int plainIndex = shaders::LitVariantIndex(plain);
  // Marks the plain variants as tried so that UseLit takes the programs built below and does not
  // build them a second time.
  meshTried[plainIndex] = particleTried[plainIndex] = true;
  if (!meshPrograms[plainIndex].Build("mesh", shaders::MeshVertex(), shaders::MeshFragment(plain)) ||
      !shadow.Build("shadow", shaders::ShadowVertex(), shaders::ShadowFragment()) ||
      !sky.Build("sky", shaders::SkyVertex(), shaders::SkyFragment()) ||
      !particlePrograms[plainIndex].Build("particle", shaders::ParticleVertex(), shaders::ParticleFragment(plain)) ||
      !quads.Init()) {
    return false;
  }
  glGenBuffers(1, &instanceBuffer);
  glGenBuffers(1, &particleBuffer);
  glGenVertexArrays(1, &emptyVao);
  glGenVertexArrays(1, &particleVao);
  glGenBuffers(1, &quadCorners);
  // Two triangles forming a square of side 1 around the origin, so a particle's size is its full
  // width. Each corner is an x, y pair.
  const float corners[12] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
  glBindVertexArray(particleVao);
  glBindBuffer(GL_ARRAY_BUFFER, quadCorners);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  // An attribute pointer remembers the buffer bound when it is set. DrawParticles can therefore
  // refill particleBuffer each time and just bind this vertex array, without describing the layout
  // again.
  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer);
  const GLsizei stride = kParticleFloats * sizeof(float);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, nullptr);
  // A divisor of 1 steps the attribute once per particle, while the corner positions in slot 0
  // step once per vertex.
  glVertexAttribDivisor(1, 1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
  glVertexAttribDivisor(2, 1);
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
  glVertexAttribDivisor(3, 1);
  glBindVertexArray(0);

  glGetIntegerv(GL_MAX_SAMPLES, &state.maxSamples);
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize);
  // The limit comes from the shader's own filter, not from the device, since no anisotropy is
  // asked of the textures.
  state.maxAnisotropy = static_cast<float>(shaders::kMaxAnisotropy);
  // No real texture size equals 0, so the first MakePatternTextures call builds the patterns.
  state.patternTextureSize = 0;
  state.shadowMapSize = -1;  // forces the first frame to build what the settings ask for
  ready = true;
  return true;
}

// May be called repeatedly: after the first call ready is false and nothing more is released.
// RenderSystem's destructor relies on this, as the Renderer's own destructor calls it again.
// Handles are zeroed as they are deleted, so a following Init starts from nothing.
void Renderer::Impl::Shutdown() {
  if (!ready) return;
  meshes.Clear();
  quads.Shutdown();
  for (GlProgram& p : meshPrograms) p.Release();
  for (GlProgram& p : particlePrograms) p.Release();
  mesh = nullptr;
  shadow.Release();
  sky.Release();
  for (GLuint* b : {&instanceBuffer, &particleBuffer, &quadCorners}) {
    if (*b != 0) glDeleteBuffers(1, b);
    *b = 0;
  }
  for (GLuint* v : {&particleVao, &emptyVao}) {
    if (*v != 0) glDeleteVertexArrays(1, v);
    *v = 0;
  }
  glDeleteTextures(static_cast<GLsizei>(patterns.size()), patterns.data());
  patterns.fill(0);
  // A size of 0 deletes the map and its framebuffer and creates nothing in their place.
  MakeShadowMap(0);
  if (lightTiles != 0) glDeleteTextures(1, &lightTiles);
  lightTiles = 0;
  lightTilesSize = glm::ivec2(0);
  FreeTarget(scene);
  FreeTarget(resolved);
  FreeTarget(resolvedScaled);
  ready = false;
}

// Each step of the texture limit halves the side: a full size of 256 would become 64 at limit 2.
// The result does not go below 16, and limits outside 0 to 3 are clamped.
void Renderer::Impl::MakePatternTextures() {
  int size = std::max(16, kPatternTextureSize >> std::clamp(settings.textureLimit, 0, 3));
  // The mesh program filters anisotropically itself (see Shaders.cpp); the textures stay trilinear.
  float aniso = settings.anisotropyMin >= 1
                    ? std::clamp(static_cast<float>(settings.anisotropyMin), 1.0f,
                                 std::min(static_cast<float>(std::max(1, settings.anisotropyMax)), state.maxAnisotropy))
                    : 1.0f;
  if (settings.anisotropyMin >= 1 && settings.anisotropyMin != notedAnisotropy &&
      static_cast<float>(settings.anisotropyMin) > state.maxAnisotropy) {
    Log::Info("Anisotropic filtering " + std::to_string(settings.anisotropyMin) + "x is beyond the renderer (at most " +
              std::to_string(static_cast<int>(state.maxAnisotropy)) + "x); using " +
              std::to_string(static_cast<int>(aniso)) + "x");
    notedAnisotropy = settings.anisotropyMin;
  }
  // The minimum setting asks for the level and the maximum caps it: a minimum of 16 with a maximum
  // of 8 gives 8, and a minimum below 1 gives 1, which switches the filter off. UseLit reads this
  // value to pick a variant, so a change needs no new textures.
  state.anisotropy = aniso;
  // Painting the patterns and their mipmaps again is costly, so it happens just when the size
  // changes. On the first pass the names are 0, which glDeleteTextures ignores.
  if (size != state.patternTextureSize) {
    glDeleteTextures(static_cast<GLsizei>(patterns.size()), patterns.data());
    glGenTextures(static_cast<GLsizei>(patterns.size()), patterns.data());
    for (std::size_t p = 0; p < patterns.size(); ++p) {
      Image image = BuildPatternImage(static_cast<SurfacePattern>(p), size);
      glBindTexture(GL_TEXTURE_2D, patterns[p]);
      // Unpack alignment is context state that ChooseLights sets to 2, so each upload sets the
      // value it needs.
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
      glGenerateMipmap(GL_TEXTURE_2D);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    }
    state.patternTextureSize = size;
  }
}

// Throws away the old map first, so it serves to resize, to build and to switch off.
// state.shadowMapSize stays 0 unless the new map is complete, and Render skips the shadow pass
// while it is 0. The new framebuffer is left bound.
void Renderer::Impl::MakeShadowMap(int size) {
  if (shadowFbo != 0) glDeleteFramebuffers(1, &shadowFbo);
  if (shadowTexture != 0) glDeleteTextures(1, &shadowTexture);
  shadowFbo = shadowTexture = 0;
  state.shadowMapSize = 0;
  if (size <= 0) return;
  glGenTextures(1, &shadowTexture);
  glBindTexture(GL_TEXTURE_2D, shadowTexture);
  // Sixteen bits: a step of the depth is a few millimetres over the sun's whole range, far finer
  // than the bias the lookup takes, and a big map is half the memory to clear and to read.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // With comparison on, a lookup returns how much of the sample passes the test and not a depth.
  // Linear filtering then blends the results of neighbouring texels, which softens the shadow's
  // edge a little even for a single lookup. Less-or-equal means a point no further from the sun
  // than the stored depth is lit.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFbo);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
  GLenum none = GL_NONE;
  // The framebuffer has depth alone, so colour writing and reading are turned off for it.
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    Log::Error("The shadow map framebuffer is incomplete; shadows are off");
    glDeleteFramebuffers(1, &shadowFbo);
    glDeleteTextures(1, &shadowTexture);
    shadowFbo = shadowTexture = 0;
    return;
  }
  state.shadowMapSize = size;
}

// Brings the GPU objects in line with the settings. It runs on each drawn frame but compares with
// what is already built, so unchanged settings allocate nothing. Render must call it before using
// state.sceneSize, state.maxLights or the shadow map size.
void Renderer::Impl::ApplyCostlySettings(glm::ivec2 size) {
  int wanted = std::clamp(settings.msaaSamples, 0, 8);
  int samples = 0;
  // Asking for 8 on a device that offers 4 gives 4. A count of 1 is treated as no multisampling,
  // so a value above 0 means from here on that a resolve is needed.
  if (wanted >= 2) samples = std::min(wanted, std::max(0, state.maxSamples));
  if (samples == 1) samples = 0;
  float scale = std::clamp(settings.renderScale, 0.5f, 1.0f);
  // At scale 0.75 a 1280x720 window is drawn at 960x540. The lower bound of one pixel keeps a tiny
  // window from asking for empty storage.
  glm::ivec2 sceneSize = glm::max(glm::ivec2(1), glm::ivec2(glm::round(glm::vec2(size) * scale)));
  // The last condition covers a resize that leaves the scene size alone: at scale 0.5, windows
  // 1001 and 1002 pixels wide both round to a scene 501 wide, yet resolved has to match the window
  // exactly.
  if (scene.size != sceneSize || scene.samples != samples || scene.fbo == 0 ||
      ((samples > 0 || sceneSize != size) && resolved.size != size)) {
    // If the multisampled target is incomplete, the same size is built without samples, so there
    // is still something to draw into.
    if (!MakeTarget(scene, sceneSize, samples, true) && samples > 0) {
      samples = 0;
      MakeTarget(scene, sceneSize, 0, true);
    }
    // Needs no depth buffer, because what is drawn into it is the screen canvases, with the depth
    // test off. Freeing it when it is not needed matters too: ReadPixels takes its existence as
    // the sign that it holds the final picture.
    if (samples > 0 || sceneSize != size) MakeTarget(resolved, size, 0, false);
    else FreeTarget(resolved);
    // GL does not let one blit both resolve samples and change the size, so a scene that needs
    // both passes through this extra target of the scene's size.
    if (samples > 0 && sceneSize != size) MakeTarget(resolvedScaled, sceneSize, 0, false);
    else FreeTarget(resolvedScaled);
  }
  if (wanted >= 2 && samples != wanted && wanted != notedSamples) {
    Log::Info("Anti-aliasing " + std::to_string(wanted) + "x Multi Sampling is beyond this device (at most " +
              std::to_string(std::max(0, state.maxSamples)) + "x); drawing with " +
              (samples > 0 ? std::to_string(samples) + "x" : std::string("none")));
    notedSamples = wanted;
  }
  if (samples > 0 && scene.drawnSamples > samples && notedRoundedSamples != samples) {
    Log::Info("Anti-aliasing " + std::to_string(samples) + "x Multi Sampling is not offered by this device; it draws with " +
              std::to_string(scene.drawnSamples) + "x");
    notedRoundedSamples = samples;
  }
  // The count really drawn with, so a request for 2 that the device rounds up shows as 4. Render
  // takes 0 to mean that no resolve is needed.
  state.samples = samples > 0 ? std::max(samples, scene.drawnSamples) : 0;
  state.sceneSize = sceneSize;
  int shadowWanted = ShadowMapSize(settings.shadowResolution);
  if (settings.shadowQuality != ShadowQuality::Disable && shadowWanted > maxTextureSize && shadowWanted != notedShadowSize) {
    Log::Info("Shadow resolution " + std::string(ShadowResolutionName(settings.shadowResolution)) + " (" +
              std::to_string(shadowWanted) + ") is beyond this device; using " + std::to_string(maxTextureSize));
    notedShadowSize = shadowWanted;
  }
  // Disabled shadows want size 0, which makes the comparison below free the map when one exists.
  int shadowSize = settings.shadowQuality == ShadowQuality::Disable ? 0 : std::min(shadowWanted, maxTextureSize);
  if (shadowSize != state.shadowMapSize) MakeShadowMap(shadowSize);
  state.shadowQuality = settings.shadowQuality;
  // The light arrays and the shader's uniforms have kMaxLights entries, so this clamp is what
  // keeps ChooseLights within them.
  state.maxLights = std::clamp(settings.maxLights, 0, shaders::kMaxLights);
  MakePatternTextures();
}

// Fits an orthographic view along the sun's direction around the part of the scene that can
// receive shadows. It needs state.shadowMapSize, so ApplyCostlySettings comes first, and Render
// calls it just when the sun casts shadows.
void Renderer::Impl::ComputeSunMatrix(const RenderFrame& frame, float aspect) {
  const CameraView& cam = frame.camera;
  float distance = std::max(1.0f, std::min(settings.shadowDistance, cam.farPlane));
  // Bounding sphere of the camera's view out to the shadow distance.
  float tanY = std::tan(glm::radians(cam.fieldOfView) * 0.5f);
  float tanX = tanY * aspect;
  // The far corner is the point of the view furthest from the centre. With distance 50, a 60
  // degree field of view and aspect 16:9 it is (51.3, 28.9, 50); measured from (0, 0, 25) that
  // gives 63.97, rounded up to 64.
  glm::vec3 farCorner(tanX * distance, tanY * distance, distance);
  float centreZ = distance * 0.5f;
  float radius = glm::length(farCorner - glm::vec3(0, 0, centreZ));
  // The radius depends on the lens and the distance, not on where the camera stands or looks.
  // Rounding it also hides small numeric changes, so the size of a texel stays constant while the
  // camera moves and the snapping below can work.
  radius = std::ceil(radius);
  glm::mat4 camWorld = CameraWorld(cam);
  glm::vec3 centre = glm::vec3(camWorld * glm::vec4(0.0f, 0.0f, centreZ, 1.0f));

  glm::vec3 f = glm::normalize(frame.sun.direction);
  // Within about 8 degrees of vertical the usual up vector is nearly parallel to the sun's
  // direction and their cross product shrinks towards zero, so +z takes its place.
  glm::vec3 up = std::abs(f.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  glm::vec3 r = glm::normalize(glm::cross(up, f));
  glm::vec3 u = glm::cross(f, r);
  float back = radius + 100.0f;  // room for tall casters outside the sphere
  glm::mat4 sunWorld(glm::vec4(r, 0), glm::vec4(u, 0), glm::vec4(f, 0), glm::vec4(centre - f * back, 1));
  glm::mat4 view = kFlipZ * glm::inverse(sunWorld);
  // Depth starts at the sun's eye, back units before the centre, and ends at the far side of the
  // sphere: for radius 64, a range of 164 + 64 = 228 units.
  glm::mat4 proj = glm::ortho(-radius, radius, -radius, radius, 0.0f, back + radius);
  sunViewProj = proj * view;
  // Snap to whole texels so the shadow edges do not crawl as the camera moves.
  float texels = static_cast<float>(std::max(1, state.shadowMapSize));
  glm::vec4 origin = sunViewProj * glm::vec4(0, 0, 0, 1);
  // Clip space is 2 wide across the map, so half the texel count converts to texels. With 2048
  // texels, an origin at x = 0.3001 lies at texel 307.30; it is moved to 307 by adding -0.30 * 2 /
  // 2048 in clip space. As the world's origin then sits on a whole texel, all fixed points keep
  // their place within theirs.
  glm::vec2 o = glm::vec2(origin) * texels * 0.5f;
  glm::vec2 offset = (glm::round(o) - o) * 2.0f / texels;
  sunViewProj = glm::translate(glm::mat4(1.0f), glm::vec3(offset, 0.0f)) * sunViewProj;
  // Radius 64 on a 2048 map gives 128 / 2048 = 0.0625 world units for a texel.
  shadowTexelWorld = 2.0f * radius / texels;
}

// Fills the light arrays and the tile texture for the frame. It relies on viewProj,
// state.sceneSize and state.maxLights being up to date, and must run before the first UseLit of
// the frame, which sends its results to a program.
void Renderer::Impl::ChooseLights(const RenderFrame& frame, float aspect) {
  // A light whose reach lies wholly outside the view lights no pixel, yet would cost its tiles.
  const CameraView& cam = frame.camera;
  const std::array<glm::vec4, 6> view = ClipPlanes(viewProj);
  struct Chosen {
    const LocalLight* light;
    LightReach reach;
  };
  std::vector<Chosen> lights;
  for (const LocalLight& l : frame.lights) {
    // Such a light adds nothing, and a range of 0 would later be divided by.
    if (!l.enabled || l.intensity <= 0.0f || l.range <= 0.0f) continue;
    const LightReach r = ReachOf(l);
    if (SphereInView(view, r.centre, r.radius)) lights.push_back({&l, r});
  }
  // Sorts by the distance to the near edge of a light's range, not to its centre. A light 20 away
  // with range 15 scores 5 and beats one 10 away with range 2, which scores 8. A camera standing
  // inside the range gives a negative score, so those lights come first and are the last to be
  // cut.
  std::sort(lights.begin(), lights.end(), [&](const Chosen& a, const Chosen& b) {
    return glm::length(a.light->position - cam.position) - a.light->range <
           glm::length(b.light->position - cam.position) - b.light->range;
  });
  if (static_cast<int>(lights.size()) > state.maxLights) lights.resize(static_cast<std::size_t>(state.maxLights));
  std::vector<LightReach> reach;
  // Position i in reach and in the light arrays must be the same light, because the tile masks are
  // built from reach while the shader reads the arrays. Slots past the count keep values from
  // earlier frames.
  for (std::size_t i = 0; i < lights.size(); ++i) {
    const LocalLight& l = *lights[i].light;
    reach.push_back(lights[i].reach);
    lightPosFalloff[i] = glm::vec4(l.position, 1.0f / (l.range * l.range));
    lightColor[i] = l.color * l.intensity;
    lightCone[i] = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);  // a point light: the whole cone
    if (l.type == LightType::Spot) {
      // smoothstep(cosHalf, cosHalf + soft, c) with c = dot(-l, direction), as (c - cosHalf) / soft.
      const float cosHalf = std::cos(glm::radians(std::clamp(l.spotAngle, 1.0f, 179.0f)) * 0.5f);
      // The edge fades over the outer 30 percent of the cone, measured in cosine. For a 60 degree
      // spot, cosHalf is 0.866 and soft 0.0403, so the fade runs from 0 at 0.866 to 1 at 0.906.
      // The small constant keeps the division finite for very narrow cones.
      const float soft = (1.0f - cosHalf) * 0.3f + 1e-4f;
      // A direction of length zero cannot be normalised, so the spot then points along +z.
      const glm::vec3 dir = glm::length(l.direction) > 1e-6f ? glm::normalize(l.direction) : glm::vec3(0, 0, 1);
      // Dividing by soft here leaves the shader a dot product and an addition: dot(c.xyz, v) +
      // c.w. The point light's value above fits the same formula, giving 1 for each direction.
      lightCone[i] = glm::vec4(dir / soft, -cosHalf / soft);
    }
  }
  stats.lights = static_cast<int>(lights.size());
  const LightTileMasks tiles = BuildLightTileMasks(cam, aspect, state.sceneSize, reach);
  if (lightTiles == 0) glGenTextures(1, &lightTiles);
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_2D, lightTiles);
  // Rows hold 2-byte texels. Five tiles take 10 bytes, which the default alignment of 4 would read
  // as 12, shifting each following row.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 2);
  // Storage is made again when the grid changes and is otherwise overwritten in place. A fresh
  // texture takes this branch as well, because lightTilesSize is then zero.
  if (tiles.tiles != lightTilesSize) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R16UI, tiles.tiles.x, tiles.tiles.y, 0, GL_RED_INTEGER, GL_UNSIGNED_SHORT,
                 tiles.masks.data());
    // Integer textures cannot be filtered; with a linear filter the texture would be incomplete
    // and lookups undefined.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    lightTilesSize = tiles.tiles;
  } else {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, tiles.tiles.x, tiles.tiles.y, GL_RED_INTEGER, GL_UNSIGNED_SHORT,
                    tiles.masks.data());
  }
}

// Sends the values shared by all draws of the frame to one lit program. glUniform writes to the
// current program, so p must be in use, as UseLit makes sure. Texture units are fixed: 0 for the
// pattern, 1 for the shadow map, 2 for the light tiles.
void Renderer::Impl::SetLighting(GlProgram& p, const RenderFrame& frame) {
  const CameraView& cam = frame.camera;
  glUniformMatrix4fv(p.Uniform("uViewProj"), 1, GL_FALSE, &viewProj[0][0]);
  glUniform3fv(p.Uniform("uCameraPos"), 1, &cam.position[0]);
  glUniform3fv(p.Uniform("uAmbientSky"), 1, &frame.sky.ambient[0]);
  glm::vec3 ambientGround = frame.sky.ambient * 0.5f;
  glUniform3fv(p.Uniform("uAmbientGround"), 1, &ambientGround[0]);
  // The sun's direction is the way its light travels; shading wants the way back to it.
  glm::vec3 toSun = -glm::normalize(frame.sun.direction);
  glm::vec3 sunColor = frame.sun.enabled ? frame.sun.color * frame.sun.intensity : glm::vec3(0.0f);
  glUniform3fv(p.Uniform("uSunToLight"), 1, &toSun[0]);
  glUniform3fv(p.Uniform("uSunColor"), 1, &sunColor[0]);
  glUniformMatrix4fv(p.Uniform("uSunViewProj"), 1, GL_FALSE, &sunViewProj[0][0]);
  // The step to a neighbouring texel in texture coordinates, 1 / 2048 for a map of that size, or 0
  // when there is no map.
  glUniform1f(p.Uniform("uShadowTexel"), state.shadowMapSize > 0 ? 1.0f / state.shadowMapSize : 0.0f);
  // One and a half texels in world units: 0.094 for a texel of 0.0625. Tying it to the texel makes
  // the offset grow when the same map covers a larger area.
  glUniform1f(p.Uniform("uShadowNormalOffset"), shadowTexelWorld * 1.5f);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowTexture);
  glUniform1i(p.Uniform("uShadowMap"), 1);

  glUniform4fv(p.Uniform("uLightPosFalloff"), shaders::kMaxLights, &lightPosFalloff[0][0]);
  glUniform3fv(p.Uniform("uLightColor"), shaders::kMaxLights, &lightColor[0][0]);
  glUniform4fv(p.Uniform("uLightCone"), shaders::kMaxLights, &lightCone[0][0]);
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_2D, lightTiles);
  glUniform1i(p.Uniform("uLightTiles"), 2);
  glUniform1i(p.Uniform("uFogOn"), frame.fog.enabled ? 1 : 0);
  glUniform3fv(p.Uniform("uFogColor"), 1, &frame.fog.color[0]);
  glUniform2f(p.Uniform("uFogRange"), frame.fog.start, frame.fog.end);
}

// Callers must do this before setting uniforms of their own, as it also makes the program current.
// The frame's shadowMode is part of the choice, so Render settles it before the main pass.
GlProgram* Renderer::Impl::UseLit(bool particles, bool textured, const RenderFrame& frame) {
  // Particles have no patterned variant, and anisotropy matters just for patterned surfaces.
  // Folding these cases together avoids building programs that would be the same.
  textured = textured && !particles;
  const shaders::LitVariant v{shadowMode, textured && state.anisotropy > 1.0f, textured};
  const int i = shaders::LitVariantIndex(v);
  GlProgram& p = (particles ? particlePrograms : meshPrograms)[static_cast<std::size_t>(i)];
  bool& tried = (particles ? particleTried : meshTried)[static_cast<std::size_t>(i)];
  if (!tried) {
    tried = true;
    const std::string name = std::string(particles ? "particle" : "mesh") + " (sun shadow " +
                             std::to_string(v.shadowMode) + (v.anisotropic ? ", anisotropic" : "") +
                             (v.textured ? ", patterned" : "") + ")";
    if (particles) p.Build(name, shaders::ParticleVertex(), shaders::ParticleFragment(v));
    else p.Build(name, shaders::MeshVertex(), shaders::MeshFragment(v));
  }
  if (!p.IsBuilt()) return nullptr;
  p.Use();
  std::uint64_t& litFrame = (particles ? particleLitFrame : meshLitFrame)[static_cast<std::size_t>(i)];
  // A program keeps its uniforms after another one is used, so the lighting is sent once a frame
  // however often batches switch between variants.
  if (litFrame != frameNumber) {
    litFrame = frameNumber;
    SetLighting(p, frame);
    if (textured) {
      glUniform1i(p.Uniform("uPattern"), 0);
      glUniform1i(p.Uniform("uAnisotropy"), static_cast<GLint>(state.anisotropy));
      glUniform1f(p.Uniform("uPatternTexels"), static_cast<float>(state.patternTextureSize));
    }
  }
  return &p;
}

// Expects casters to have one entry per opaque batch and next to be the number of instances
// already in instanceData. Render must call it before uploading instanceData. The return value is
// the new number of instances.
std::size_t Renderer::Impl::AppendShadowCasters(const FrameBatches& batches, std::size_t next,
                                                std::vector<std::pair<std::size_t, std::size_t>>& casters,
                                                glm::vec3 sunDirection) {
  const std::array<glm::vec4, 6> view = ClipPlanes(viewProj);
  // The sun's projection is orthographic: clip units per world unit are the lengths of its rows.
  const glm::vec3 perUnit(glm::length(glm::vec3(sunViewProj[0][0], sunViewProj[1][0], sunViewProj[2][0])),
                          glm::length(glm::vec3(sunViewProj[0][1], sunViewProj[1][1], sunViewProj[2][1])),
                          glm::length(glm::vec3(sunViewProj[0][2], sunViewProj[1][2], sunViewProj[2][2])));
  for (std::size_t i = 0; i < batches.opaque.size(); ++i) {
    const MeshBatch& b = batches.opaque[i];
    // A count of 0 stays for batches that cast nothing, and the shadow pass skips those.
    casters[i] = {next, 0};
    if (!b.material.castsShadows) continue;
    for (std::size_t k = 0; k < b.worlds.size(); ++k) {
      const float r = b.radii[k];
      if (r < kSmallestShadowCaster) continue;  // its shadow would be a texel or two
      // Column 3 of a world matrix is its position, used as the sphere's centre. The projection is
      // orthographic, so w remains 1 and no division is needed.
      const glm::vec4 c = sunViewProj * glm::vec4(glm::vec3(b.worlds[k][3]), 1.0f);
      // The limits are widened by the radius in clip units. For a map of radius 64, perUnit.x is
      // 1/64, so a part of radius 2 is kept up to 1.031 and its edge can still cast into the map.
      if (std::abs(c.x) > 1.0f + r * perUnit.x || std::abs(c.y) > 1.0f + r * perUnit.y ||
          c.z > 1.0f + r * perUnit.z || c.z < -1.0f - r * perUnit.z)
        continue;  // outside the shadow map
      if (!ShadowReachesView(view, sunDirection, glm::vec3(b.worlds[k][3]), r)) continue;  // its shadow is out of sight
      // The matrix is written a second time, after those of the main pass, because an instanced
      // draw needs its instances side by side and the casters may be a scattered part of the
      // batch.
      PushMatrix(instanceData, b.worlds[k], glm::vec4(1.0f));
      ++casters[i].second;
    }
    next += casters[i].second;
  }
  return next;
}

// Draws instances from instanceBuffer, which must already hold them. Outside the shadow pass the
// member mesh must be the current program, as set from UseLit; in the shadow pass the shadow
// program must be in use.
void Renderer::Impl::DrawBatch(const MeshBatch& batch, std::size_t firstInstance, bool shadowPass, float tintEmission,
                               std::size_t instances) {
  GpuMesh& g = meshes.Get(batch.mesh);
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  const GLsizei stride = kInstanceFloats * sizeof(float);
  // OpenGL ES 3.0 has no parameter for the first instance of a draw, so the attribute pointers are
  // moved instead: instance 10 begins at 10 * 29 * 4 = 1160 bytes. They are set on each call
  // because one mesh may serve several batches.
  const std::size_t base = firstInstance * kInstanceFloats * sizeof(float);
  // A matrix attribute fills one slot per column: the model matrix takes 3 to 6, the normal matrix
  // 7 to 9, and the tint 10.
  for (GLuint i = 0; i < 4; ++i) {
    glEnableVertexAttribArray(3 + i);
    glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + i * 4 * sizeof(float)));
    glVertexAttribDivisor(3 + i, 1);
  }
  for (GLuint i = 0; i < 3; ++i) {
    glEnableVertexAttribArray(7 + i);
    glVertexAttribPointer(7 + i, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + (16 + i * 3) * sizeof(float)));
    glVertexAttribDivisor(7 + i, 1);
  }
  glEnableVertexAttribArray(10);
  glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + 25 * sizeof(float)));
  glVertexAttribDivisor(10, 1);
  // The shadow pass writes depth alone, so it leaves the material out.
  if (!shadowPass) {
    const Material& m = batch.material;
    glUniform4fv(mesh->Uniform("uAlbedo"), 1, &m.albedo[0]);
    glUniform3fv(mesh->Uniform("uEmission"), 1, &m.emission[0]);
    glUniform1f(mesh->Uniform("uTintEmission"), tintEmission);
    glUniform1i(mesh->Uniform("uFlat"), m.shading == Shading::Flat ? 1 : 0);
    // Render picks the patterned program variant by this same test, so the two conditions have to
    // change together.
    if (m.pattern != SurfacePattern::None) {
      glUniform2fv(mesh->Uniform("uTiling"), 1, &m.patternTiling[0]);
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, patterns[static_cast<std::size_t>(m.pattern)]);
    }
  }
  auto count = static_cast<GLsizei>(instances == kAllInstances ? batch.worlds.size() : instances);
  // The null pointer is an offset of 0 into the index buffer held by the mesh's vertex array.
  glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, count);
  stats.drawCalls += 1;
  stats.triangles += batch.mesh->TriangleCount() * count;
  if (shadowPass) stats.shadowDrawCalls += 1;
}

// Called twice in a frame. The first call draws solid cubes while depth is still written; the
// second draws billboards after the sky, with blending on.
void Renderer::Impl::DrawParticles(const RenderFrame& frame, bool blendedPass, const FrameBatches&) {
  glm::mat4 camWorld = CameraWorld(frame.camera);
  glm::vec3 right = glm::vec3(camWorld[0]);
  glm::vec3 up = glm::vec3(camWorld[1]);
  glm::vec3 forward = glm::vec3(camWorld[2]);
  for (const ParticleBatch& b : frame.particles) {
    if (b.particles.empty()) continue;
    // Skips cubes in the blended pass and billboards in the solid one, so that each batch is drawn
    // in exactly one of the two calls.
    if ((b.look == ParticleLook::Billboard) != blendedPass) continue;
    stats.particles += static_cast<int>(b.particles.size());
    if (b.look == ParticleLook::Cube) {
      // Lit cubes take their colour as albedo; unlit ones glow in it.
      MeshBatch cubes{PrimitiveMesh("box"), Material{}, {}, {}};
      // The particle's colour travels as the instance tint. For unlit cubes the albedo is black
      // and DrawBatch gets a tint emission of 1, so the colour shows without depending on any
      // light.
      cubes.material.albedo = b.lit ? glm::vec4(1.0f) : glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
      cubeData.clear();
      for (const ParticleInstance& p : b.particles) {
        glm::mat4 w = glm::translate(glm::mat4(1.0f), p.position) *
                      glm::rotate(glm::mat4(1.0f), p.rotation, glm::vec3(0, 1, 0)) *
                      glm::scale(glm::mat4(1.0f), glm::vec3(p.size));
        cubes.worlds.push_back(w);
        PushMatrix(cubeData, w, p.color);
      }
      glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
      // This replaces the frame's instance data in the shared buffer, which is why Render uploads
      // instanceData again before the transparent meshes.
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(cubeData.size() * sizeof(float)), cubeData.data(),
                   GL_STREAM_DRAW);
      mesh = UseLit(false, false, frame);
      if (mesh != nullptr) DrawBatch(cubes, 0, false, b.lit ? 0.0f : 1.0f);
      continue;
    }
    // Back to front for alpha blending; additive needs no order.
    std::vector<const ParticleInstance*> order;
    order.reserve(b.particles.size());
    for (const ParticleInstance& p : b.particles) order.push_back(&p);
    if (b.blend == ParticleBlend::Alpha) {
      // Compares depth along the view direction, furthest first. The sort moves pointers and
      // leaves the frame's own particles in their order. It works within one batch; batches are
      // drawn in the order they were gathered.
      std::sort(order.begin(), order.end(), [&](const ParticleInstance* a, const ParticleInstance* c) {
        return glm::dot(a->position - frame.camera.position, forward) > glm::dot(c->position - frame.camera.position, forward);
      });
    }
    particleData.clear();
    for (const ParticleInstance* p : order) {
      particleData.insert(particleData.end(), {p->position.x, p->position.y, p->position.z, p->size, p->color.r,
                                               p->color.g, p->color.b, p->color.a, p->rotation});
    }
    GlProgram* particle = UseLit(true, false, frame);
    if (particle == nullptr) continue;
    glUniform3fv(particle->Uniform("uCameraRight"), 1, &right[0]);
    glUniform3fv(particle->Uniform("uCameraUp"), 1, &up[0]);
    glUniform1i(particle->Uniform("uLit"), b.lit ? 1 : 0);
    // Additive particles add their colour, weighted by alpha, to what is there; the others also
    // fade what lies behind them by one minus alpha.
    glBlendFunc(GL_SRC_ALPHA, b.blend == ParticleBlend::Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleData.size() * sizeof(float)), particleData.data(),
                 GL_STREAM_DRAW);
    glBindVertexArray(particleVao);
    // Six corners for the two triangles of a particle, repeated once per particle.
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(order.size()));
    stats.drawCalls += 1;
    stats.triangles += 2 * static_cast<int>(order.size());
  }
  // Puts back ordinary alpha blending, which the screen canvases drawn later expect after an
  // additive batch.
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// Draws one frame from start to finish. The statistics are reset before the early return, so a
// skipped frame reports zeros and not the numbers of the frame before.
void Renderer::Impl::Render(const RenderFrame& frame, glm::ivec2 size) {
  stats = RenderStats{};
  if (!ready || size.x <= 0 || size.y <= 0) return;
  ApplyCostlySettings(size);
  ++frameNumber;
  // Taken from the window and not from the scaled scene, whose rounded size could differ slightly
  // in shape and stretch the picture.
  float aspect = static_cast<float>(size.x) / static_cast<float>(size.y);
  viewProj = ViewProjection(frame.camera, aspect);
  ChooseLights(frame, aspect);
  // The second value is scene pixels per radian: 720 rows over 60 degrees give about 688. It uses
  // the scaled height, so detail follows the resolution really drawn.
  DetailView detail{frame.camera.position,
                    static_cast<float>(state.sceneSize.y) / glm::radians(std::max(1.0f, frame.camera.fieldOfView))};
  FrameBatches batches = BuildBatches(frame.items, &detail);
  // Must come before the instances are written, so that the buffer and the first indices match the
  // batches as this step leaves them.
  decalCutouts.Apply(batches);

  // One instance buffer for the whole frame; both passes draw from it.
  instanceData.clear();
  // Entry i is where batch i starts in the shared buffer: batches of 3, 5 and 2 instances start at
  // 0, 3 and 8. Transparent batches follow the opaque ones, and shadow casters come after both.
  std::vector<std::size_t> opaqueFirst, transparentFirst;
  std::size_t next = 0;
  for (auto [list, firsts] : {std::pair{&batches.opaque, &opaqueFirst}, std::pair{&batches.transparent, &transparentFirst}}) {
    for (const MeshBatch& b : *list) {
      firsts->push_back(next);
      for (const glm::mat4& w : b.worlds) PushMatrix(instanceData, w, glm::vec4(1.0f));
      next += b.worlds.size();
    }
  }

  // Shadow pass.
  shadowMode = 0;
  // Missing any one of these leaves shadowMode at 0, and the lit programs are then chosen without
  // a sun shadow.
  bool sunShadows = frame.sun.enabled && frame.sun.shadows != ShadowType::None && state.shadowMapSize > 0 &&
                    settings.shadowQuality != ShadowQuality::Disable;
  std::vector<std::pair<std::size_t, std::size_t>> casters(batches.opaque.size());  // first instance, count
  if (sunShadows) {
    ComputeSunMatrix(frame, aspect);
    next = AppendShadowCasters(batches, next, casters, glm::normalize(frame.sun.direction));
  }
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData.size() * sizeof(float)), instanceData.data(),
               GL_STREAM_DRAW);
  if (sunShadows) {
    // Mode 2 is soft and 1 is hard. A soft light is still drawn hard unless the quality allows all
    // shadows.
    shadowMode = (frame.sun.shadows == ShadowType::Soft && settings.shadowQuality == ShadowQuality::All) ? 2 : 1;
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glViewport(0, 0, state.shadowMapSize, state.shadowMapSize);
    // glClear obeys the depth mask, so writing has to be on or the old depths would stay.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // With culling off, open or one-sided surfaces cast a shadow whichever side faces the sun.
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths slightly away from the sun, more on steep slopes, so that a surface
    // does not shadow itself in stripes.
    glPolygonOffset(2.0f, 4.0f);
    shadow.Use();
    glUniformMatrix4fv(shadow.Uniform("uSunViewProj"), 1, GL_FALSE, &sunViewProj[0][0]);
    for (std::size_t i = 0; i < batches.opaque.size(); ++i)
      if (casters[i].second > 0) DrawBatch(batches.opaque[i], casters[i].first, true, 0.0f, casters[i].second);
    glDisable(GL_POLYGON_OFFSET_FILL);
  }

  // Main pass.
  glBindFramebuffer(GL_FRAMEBUFFER, scene.fbo);
  glViewport(0, 0, state.sceneSize.x, state.sceneSize.y);
  // Only the depth is cleared: the sky below fills every sample nothing else drew, so a colour
  // clear would be written over everywhere (at 4x multisampling, 14 MB a frame at 1280x720).
  glDepthMask(GL_TRUE);
  // Clearing also depends on the mask set just above, since the depth must start at the far end
  // for the first surface to pass.
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // counter-clockwise in the world's frame turns clockwise through the z flip
  glDisable(GL_BLEND);
  for (std::size_t i = 0; i < batches.opaque.size(); ++i) {
    const MeshBatch& b = batches.opaque[i];
    mesh = UseLit(false, b.material.pattern != SurfacePattern::None, frame);
    if (mesh == nullptr) continue;
    if (b.decalLayer > 0) {  // see FrameBatches: a decal wins the depth test over what it lies on
      glEnable(GL_POLYGON_OFFSET_FILL);
      // Negative values pull a decal towards the camera, further for higher layers: layer 2 gets
      // -4 units, so it wins over layer 1 with -2. The offset is switched off after the draw so it
      // does not reach the next batch.
      glPolygonOffset(-1.0f, -2.0f * static_cast<float>(b.decalLayer));
    }
    DrawBatch(b, opaqueFirst[i], false, 0.0f);
    if (b.decalLayer > 0) glDisable(GL_POLYGON_OFFSET_FILL);
    stats.sceneDrawCalls += 1;
    stats.instances += static_cast<int>(b.worlds.size());
  }
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  DrawParticles(frame, false, batches);

  // Sky where nothing was drawn.
  glDepthMask(GL_FALSE);
  // Depth writing, just turned off, stays off for the sky and all blended draws. These still test
  // against the solid scene but do not hide each other; the mask comes back on after the screen
  // canvases.
  glDisable(GL_CULL_FACE);
  sky.Use();
  // The inverse leads from clip space back to world space, which the sky needs to find the
  // direction behind a pixel.
  glm::mat4 inv = glm::inverse(viewProj);
  glUniformMatrix4fv(sky.Uniform("uInvViewProj"), 1, GL_FALSE, &inv[0][0]);
  glUniform3fv(sky.Uniform("uCameraPos"), 1, &frame.camera.position[0]);
  glUniform3fv(sky.Uniform("uZenith"), 1, &frame.sky.zenith[0]);
  glUniform3fv(sky.Uniform("uHorizon"), 1, &frame.sky.horizon[0]);
  glUniform3fv(sky.Uniform("uGround"), 1, &frame.sky.ground[0]);
  // The sky is a single triangle drawn without vertex data, so it uses a vertex array with no
  // attributes enabled.
  glBindVertexArray(emptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  stats.drawCalls += 1;
  stats.triangles += 1;

  // Blended: world canvases, see-through meshes, billboards.
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
  std::vector<const DrawList2D*> world;
  for (const DrawList2D& list : frame.canvases)
    if (list.worldSpace) world.push_back(&list);
  quads.DrawPlaced(world, viewProj, stats);
  glEnable(GL_CULL_FACE);
  if (!batches.transparent.empty()) {
    // Cube particles may have overwritten the buffer, so the full data goes up again. Without this
    // the first indices in transparentFirst would point at the wrong matrices.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData.size() * sizeof(float)), instanceData.data(),
                 GL_STREAM_DRAW);
    for (std::size_t i = 0; i < batches.transparent.size(); ++i) {
      mesh = UseLit(false, batches.transparent[i].material.pattern != SurfacePattern::None, frame);
      if (mesh == nullptr) continue;
      DrawBatch(batches.transparent[i], transparentFirst[i], false, 0.0f);
      stats.sceneDrawCalls += 1;
      stats.instances += static_cast<int>(batches.transparent[i].worlds.size());
    }
  }
  glDisable(GL_CULL_FACE);
  DrawParticles(frame, true, batches);

  // Resolve the samples, upscale to the screen, then the screen UI on top at full size, unsampled.
  const glm::ivec2 s = state.sceneSize;
  const bool scaled = s != size;
  // The target that holds the finished picture. At full scale without samples it is the scene
  // itself. With 4 samples at scale 0.75 the picture goes from scene (960x540) to resolvedScaled
  // (960x540) to resolved (1280x720).
  Target& out = state.samples > 0 || scaled ? resolved : scene;
  if (state.samples > 0) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, scene.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, scaled ? resolvedScaled.fbo : resolved.fbo);
    // Blitting from a multisampled target averages its samples. Source and destination rectangles
    // must be equal for that, so no scaling happens here.
    glBlitFramebuffer(0, 0, s.x, s.y, 0, 0, s.x, s.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  if (scaled) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, state.samples > 0 ? resolvedScaled.fbo : scene.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved.fbo);
    // Linear filtering smooths the enlargement. It is done before the canvases are drawn, so text
    // and widgets stay sharp.
    glBlitFramebuffer(0, 0, s.x, s.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, out.fbo);
  glViewport(0, 0, size.x, size.y);
  glDisable(GL_DEPTH_TEST);
  std::vector<const DrawList2D*> screen;
  for (const DrawList2D& list : frame.canvases)
    if (!list.worldSpace) screen.push_back(&list);
  // A stable sort keeps canvases with equal sortOrder in the order they were added, so they do not
  // swap places between frames.
  std::stable_sort(screen.begin(), screen.end(),
                   [](const DrawList2D* a, const DrawList2D* b) { return a->sortOrder < b->sortOrder; });
  // Bottom is the window's height and top is 0, so (0, 0) is the upper left corner, y grows
  // downwards and one unit is one pixel.
  glm::mat4 pixels = glm::ortho(0.0f, static_cast<float>(size.x), static_cast<float>(size.y), 0.0f, -1.0f, 1.0f);
  quads.DrawPlaced(screen, pixels, stats);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);

  glBindFramebuffer(GL_READ_FRAMEBUFFER, out.fbo);
  // Framebuffer 0 is the window. The copy leaves the picture in out, where ReadPixels can find it
  // after Render has returned.
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glBindVertexArray(0);
  meshes.Purge();
  quads.EndFrame();
}

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
Renderer::~Renderer() { Shutdown(); }
// Shutting down first makes a second Init a full restart and does not leave the old objects
// behind.
bool Renderer::Init() {
  Shutdown();
  return impl_->Init();
}
void Renderer::Shutdown() { impl_->Shutdown(); }
bool Renderer::IsReady() const { return impl_->ready; }
// Just stores the values; the next Render applies them.
void Renderer::SetSettings(const RenderSettings& settings) { impl_->settings = settings; }
const RenderSettings& Renderer::Settings() const { return impl_->settings; }
const RendererState& Renderer::State() const { return impl_->state; }
void Renderer::Render(const RenderFrame& frame, glm::ivec2 size) { impl_->Render(frame, size); }
const RenderStats& Renderer::Stats() const { return impl_->stats; }
// Blocks until the GPU has completed all commands given so far.
void Renderer::Finish() const {
  if (impl_->ready) glFinish();
}

glm::mat4 Renderer::ViewProjection(const CameraView& camera, float aspect) {
  // The clamps keep the projection finite: a near plane of 0 becomes 0.0001, and a far plane in
  // front of the near one is moved to 0.001 behind it, so near 0.3 with far 0.1 gives far 0.301.
  glm::mat4 proj = glm::perspective(glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f)), aspect,
                                    std::max(1e-4f, camera.nearPlane), std::max(camera.nearPlane + 1e-3f, camera.farPlane));
  // Read from right to left: world to camera, mirror z for GL, then project. DrawParticles and
  // ComputeSunMatrix build on the same conventions.
  return proj * kFlipZ * glm::inverse(CameraWorld(camera));
}

// Copies the last picture as rows of RGB bytes from the top down. On false, neither output has
// been touched. Reading waits for the GPU to finish the picture, so it is slow.
bool Renderer::ReadPixels(std::vector<std::uint8_t>* rgb, glm::ivec2* size) const {
  const Impl& d = *impl_;
  // The same choice Render makes for its final target, as resolved exists just when samples or
  // scaling are in use.
  const Target& out = d.resolved.fbo != 0 ? d.resolved : d.scene;
  if (!d.ready || out.fbo == 0) return false;
  glm::ivec2 s = out.size;
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(s.x) * s.y * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, out.fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, s.x, s.y, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  rgb->resize(static_cast<std::size_t>(s.x) * s.y * 3);
  for (int y = 0; y < s.y; ++y) {  // GL rows come bottom-up
    // With a height of 3, output row 0 is taken from GL row 2 and output row 2 from GL row 0. The
    // loop below drops the alpha byte.
    const std::uint8_t* src = &rgba[static_cast<std::size_t>(s.y - 1 - y) * s.x * 4];
    std::uint8_t* dst = &(*rgb)[static_cast<std::size_t>(y) * s.x * 3];
    for (int x = 0; x < s.x; ++x) {
      dst[x * 3] = src[x * 4];
      dst[x * 3 + 1] = src[x * 4 + 1];
      dst[x * 3 + 2] = src[x * 4 + 2];
    }
  }
  *size = s;
  return true;
}

// Logs its own errors, so callers have just the success to report. The return value is false both
// when there is no picture and when the file cannot be written.
bool Renderer::SaveScreenshot(const std::string& path) const {
  std::vector<std::uint8_t> rgb;
  glm::ivec2 size{0};
  if (!ReadPixels(&rgb, &size)) {
    Log::Error("Screenshot " + path + " not written: no frame has been drawn yet");
    return false;
  }
  std::string error;
  if (!WritePngRgb(path, size.x, size.y, rgb, &error)) {
    Log::Error("Screenshot not written: " + error);
    return false;
  }
  return true;
}

}  // namespace rr
