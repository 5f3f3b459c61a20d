/*
 * Assembles the GLSL ES 3.00 source text of the mesh, shadow, sky, particle and quad shaders;
 * nothing is compiled here, and each function returns a new string. A source starts with the
 * common header, and the two lit fragment shaders then add the variant's defines and the lighting
 * block before their own code. That order matters, because the defines steer the preprocessor and
 * the block declares the uniforms and functions that the later code uses. A vertex and fragment
 * pair meet through their v-prefixed variables, whose names and types must agree, while the fixed
 * attribute locations are a contract with whoever sets up the vertex arrays.
 */
#include "platform/render/Shaders.h"

#include "platform/render/LightTiles.h"

namespace rr::shaders {
namespace {

std::string Header() {
  // The version directive has to be the very first line of a GLSL ES source, so nothing may go
  // before it. Fragment shaders have no default float precision and a mediump int by default; the
  // light loop needs highp integers because it treats a tile's mask as 32 separate bits. That one
  // mask per tile also means a light index cannot go above 31.
  return "#version 300 es\nprecision highp float;\nprecision highp int;\n#define MAX_LIGHTS " +
         std::to_string(kMaxLights) + "\n";
}

// Turns a variant into preprocessor defines, so the choice is made at compile time and a program
// holds only its own path. Shadow mode 0 samples nothing, 1 takes one tap and any other value
// takes the four-tap soft edge. The anisotropic flag has an effect only together with textured.
std::string LitHeader(const LitVariant& v) {
  // LIGHT_TILE divides gl_FragCoord to find the mask texel, so it must equal the tile size the
  // mask texture was built with, in pixels of the framebuffer being drawn. In the soft shadow path
  // the tap weights add up to 9: for f = 0.25 an axis has wA = 1.75 and wB = 1.25, which linear
  // filtering splits into texel weights 0.75, 1, 1 and 0.25.
  return Header() + "#define LIGHT_TILE " + std::to_string(kLightTilePixels) + "\n#define SHADOW_MODE " +
         std::to_string(v.shadowMode) + "\n#define ANISOTROPIC " +
         (v.anisotropic ? "1" : "0") + "\n#define TEXTURED " + (v.textured ? "1" : "0") + "\n";
}

// Sun with shadow map, hemisphere ambient, point and spot lights, and fog; world space.
const char* kLighting = R"(
uniform vec3 uCameraPos;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uSunToLight;
uniform vec3 uSunColor;
uniform highp sampler2DShadow uShadowMap;
uniform mat4 uSunViewProj;
uniform float uShadowTexel;         // one texel in shadow-map uv
uniform float uShadowNormalOffset;  // world units
uniform highp usampler2D uLightTiles;  // per screen tile, a bit for each light that can reach it
uniform vec4 uLightPosFalloff[MAX_LIGHTS];  // position, 1 / range squared
uniform vec3 uLightColor[MAX_LIGHTS];
uniform vec4 uLightCone[MAX_LIGHTS];  // direction over the cone's soft width, offset (0 and 1 for point lights)
uniform int uFogOn;
uniform vec3 uFogColor;
uniform vec2 uFogRange;

float SunShadow(vec3 world, vec3 n) {
#if SHADOW_MODE == 0
  return 1.0;
#else
  vec4 p = uSunViewProj * vec4(world + n * uShadowNormalOffset, 1.0);
  vec3 c = p.xyz / p.w * 0.5 + 0.5;
  if (c.x <= 0.0 || c.x >= 1.0 || c.y <= 0.0 || c.y >= 1.0 || c.z >= 1.0) return 1.0;
  c.z -= 0.0015;
#if SHADOW_MODE == 1
  return texture(uShadowMap, c);
#else
  // The soft edge is the mean of nine filtered taps one texel apart (per axis the texels weigh
  // 1-f, 1, 1, f around the point), taken as four filtered taps whose places within their texel
  // pairs give those weights: the same shadow for under half the texture reads.
  vec2 t = c.xy / uShadowTexel - 0.5;
  vec2 i0 = floor(t);
  vec2 f = t - i0;
  vec2 wA = 2.0 - f;
  vec2 wB = 1.0 + f;
  vec2 a = (i0 - 0.5 + 1.0 / wA) * uShadowTexel;
  vec2 b = (i0 + 1.5 + f / wB) * uShadowTexel;
  float sum = wA.x * wA.y * texture(uShadowMap, vec3(a.x, a.y, c.z)) +
              wB.x * wA.y * texture(uShadowMap, vec3(b.x, a.y, c.z)) +
              wA.x * wB.y * texture(uShadowMap, vec3(a.x, b.y, c.z)) +
              wB.x * wB.y * texture(uShadowMap, vec3(b.x, b.y, c.z));
  return sum / 9.0;
#endif
#endif
}

vec3 Shade(vec3 albedo, vec3 world, vec3 n) {
  vec3 light = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
  float ndl = dot(n, uSunToLight);
  if (ndl > 0.0) light += uSunColor * ndl * SunShadow(world, n);
  // Only the lights whose bits the pixel's tile holds. Within a light, no branches: a software
  // rasteriser runs both sides of a branch that differs across a block of pixels. Beyond the
  // range the fall-off is zero; the cone is the smoothstep across its soft edge as one
  // multiply-add.
  uint mask = texelFetch(uLightTiles, ivec2(gl_FragCoord.xy) / LIGHT_TILE, 0).r;
  while (mask != 0u) {
    uint bit = mask & (0u - mask);
    mask ^= bit;
    // The bit's number read from the exponent of its float: exact, where a software rasteriser
    // works log2 out as a long series.
    int i = int(floatBitsToUint(float(bit)) >> 23) - 127;
    vec3 d = uLightPosFalloff[i].xyz - world;
    float d2 = dot(d, d);
    float fall = max(1.0 - d2 * uLightPosFalloff[i].w, 0.0);
    vec3 l = d * inversesqrt(max(d2, 1e-8));
    float cone = clamp(dot(-l, uLightCone[i].xyz) + uLightCone[i].w, 0.0, 1.0);
    light += uLightColor[i] * (max(dot(n, l), 0.0) * fall * fall * cone * cone * (3.0 - 2.0 * cone));
  }
  return albedo * light;
}

vec3 ApplyFog(vec3 color, vec3 world) {
  if (uFogOn == 0) return color;
  float d = length(world - uCameraPos);
  float f = clamp((d - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);
  return mix(color, uFogColor, f);
}
)";

}  // namespace

std::string MeshVertex() {
  // The instance's matrices arrive as columns, one per attribute. Normals have their own matrix
  // because the model matrix would tilt them under uneven scaling. The result is not normalised
  // here, since interpolation would shorten it again; the fragment shader does that per pixel.
  return Header() + R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec3 aNormal0;
layout(location = 8) in vec3 aNormal1;
layout(location = 9) in vec3 aNormal2;
layout(location = 10) in vec4 aTint;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vTint;
void main() {
  vec4 world = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = mat3(aNormal0, aNormal1, aNormal2) * aNormal;
  vUv = aUv;
  vTint = aTint;
  gl_Position = uViewProj * world;
}
)";
}

// Shades a mesh pixel in the order albedo, light, emission, fog, so emission ignores light and
// shadow but still fades into the fog. The pattern scales only the colour; alpha comes from
// uAlbedo and the tint. With uFlat set, the normal is the cross product of the world position's
// screen derivatives, whose sign is not tied to the surface, so it is turned towards the camera.
std::string MeshFragment(const LitVariant& variant) {
  // Two worked cases. In the light loop a mask of 12 first isolates bit 4, whose float exponent
  // field is 129, giving light 2; the next pass gives light 3. In the anisotropic filter a
  // footprint of 6 by 1.5 texels, with at least 4 taps allowed, takes 4 taps at a level of detail
  // of log2(1.5), about 0.585. The thresholds 0.5, 0.118, 0.736 and 0.354 then put the first,
  // second and fourth taps on level 1 and the third on level 0.
  return LitHeader(variant) + kLighting + R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vTint;
uniform vec4 uAlbedo;
uniform vec3 uEmission;
uniform float uTintEmission;
uniform int uFlat;
out vec4 oColor;
#if TEXTURED
uniform sampler2D uPattern;
uniform vec2 uTiling;
#endif
#if TEXTURED && ANISOTROPIC
uniform int uAnisotropy;       // most taps along the long axis of a pixel's footprint
uniform float uPatternTexels;  // the pattern texture's edge in texels
// Anisotropic filtering done here rather than by the sampler: the footprint's long axis gets up
// to uAnisotropy taps at the level of detail of its short axis, so a road seen at a slant stays
// sharp. The loop runs as many taps as the slant needs (a pixel seen head-on takes one); a
// software rasteriser's sampler-side filter cost more than all the other detail of the top
// quality levels together. A pixel of two taps or more reads each tap from one mip level, not
// two: the share of taps on the coarser level is the fraction of the level of detail, the taps
// on it spread along the axis, so the taps together blend the two levels as trilinear taps
// would, each for half the texture reads (on a slanted road the pixels differ from all-trilinear
// taps by a step or two of 255).
vec3 Pattern(vec2 uv) {
  vec2 dx = dFdx(uv), dy = dFdy(uv);
  float lx = dot(dx, dx), ly = dot(dy, dy);
  vec2 major = lx > ly ? dx : dy;
  float longAxis = sqrt(max(lx, ly)) * uPatternTexels;
  float shortAxis = sqrt(min(lx, ly)) * uPatternTexels;
  int taps = int(clamp(ceil(longAxis / max(shortAxis, 1e-6)), 1.0, float(uAnisotropy)));
  float lod = log2(max(longAxis / float(taps), 1e-6));
  float level = floor(lod), coarser = lod - level;
  vec3 sum = vec3(0.0);
  for (int i = 0; i < taps; ++i) {
    // Golden-ratio steps spread the coarser taps evenly over the axis for any count.
    float tapLod = taps == 1 ? lod : level + step(fract(float(i) * 0.618034 + 0.5), coarser);
    sum += textureLod(uPattern, uv + major * ((float(i) + 0.5) / float(taps) - 0.5), tapLod).rgb;
  }
  return sum / float(taps);
}
#elif TEXTURED
vec3 Pattern(vec2 uv) { return texture(uPattern, uv).rgb; }
#endif
void main() {
  vec3 n = uFlat == 1 ? cross(dFdx(vWorld), dFdy(vWorld)) : vNormal;
  n = normalize(n);
  if (uFlat == 1 && dot(n, uCameraPos - vWorld) < 0.0) n = -n;
  vec4 albedo = uAlbedo * vTint;
#if TEXTURED
  albedo.rgb *= Pattern(vUv * uTiling);
#endif
  vec3 color = Shade(albedo.rgb, vWorld, n) + uEmission + vTint.rgb * uTintEmission;
  oColor = vec4(ApplyFog(color, vWorld), albedo.a);
}
)";
}

std::string ShadowVertex() {
  // Uses the same locations for position and model columns as the mesh vertex shader, so both can
  // read one instance layout. uSunViewProj must be the matrix the lighting block later projects
  // with, or the stored depths will not match the compared ones.
  return Header() + R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uSunViewProj;
void main() {
  gl_Position = uSunViewProj * (mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0));
}
)";
}

// The body is empty because the pass needs only depth, which the rasteriser writes by itself; a
// GLES 3.0 program still needs a fragment stage to link.
std::string ShadowFragment() { return Header() + "void main() {}\n"; }

std::string SkyVertex() {
  // Vertex ids 0, 1 and 2 become (-1,-1), (3,-1) and (-1,3), one triangle that covers the whole
  // screen without any vertex attributes. With z equal to w the depth is 1, the far end, so the
  // depth test must accept equal values for the sky to show over a buffer cleared to 1. The ray
  // stays unnormalised so that it interpolates linearly.
  return Header() + R"(
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
out vec3 vRay;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
  vRay = far.xyz / far.w - uCameraPos;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";
}

std::string SkyFragment() {
  // Both branches give uHorizon at y = 0, so there is no seam. Upwards the blend rises quickly at
  // first (y = 0.1 is already about 0.25 of the way to the zenith); downwards the ground colour is
  // reached at y = -0.125. The branch also keeps pow away from a negative base, where it is
  // undefined.
  return Header() + R"(
in vec3 vRay;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
out vec4 oColor;
void main() {
  float y = normalize(vRay).y;
  vec3 c = y >= 0.0 ? mix(uHorizon, uZenith, pow(y, 0.6)) : mix(uHorizon, uGround, clamp(-y * 8.0, 0.0, 1.0));
  oColor = vec4(c, 1.0);
}
)";
}

std::string ParticleVertex() {
  // Rotates the corner in the plane of the camera's right and up axes, so the quad faces the view
  // whatever its rotation, then scales it by the size held in w. The unrotated corner is passed on
  // because the fragment shader uses only its length, which rotation leaves alone.
  return Header() + R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aPositionSize;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aRotation;
uniform mat4 uViewProj;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out vec4 vColor;
out vec3 vWorld;
void main() {
  float c = cos(aRotation);
  float s = sin(aRotation);
  vec2 k = vec2(c * aCorner.x - s * aCorner.y, s * aCorner.x + c * aCorner.y);
  vec3 world = aPositionSize.xyz + (uCameraRight * k.x + uCameraUp * k.y) * aPositionSize.w;
  vCorner = aCorner;
  vColor = aColor;
  vWorld = world;
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";
}

std::string ParticleFragment(const LitVariant& variant) {
  return LitHeader(LitVariant{variant.shadowMode, false, false}) + kLighting + R"(
in vec2 vCorner;
in vec4 vColor;
in vec3 vWorld;
uniform int uLit;
out vec4 oColor;
void main() {
  float r = length(vCorner) * 2.0;
  float alpha = vColor.a * (1.0 - smoothstep(0.45, 1.0, r));
  if (alpha <= 0.003) discard;
  vec3 color = vColor.rgb;
  if (uLit == 1) {
    vec3 n = normalize(normalize(uCameraPos - vWorld) + vec3(0.0, 0.6, 0.0));
    color = Shade(color, vWorld, n);
  }
  oColor = vec4(ApplyFog(color, vWorld), alpha);
}
)";
}

std::string QuadVertex() {
  // The mode travels as a float, and adding 0.5 before truncating rounds it to the nearest whole
  // number. An integer passed to the fragment stage must be flat, so a triangle takes its mode
  // from a single vertex; all its vertices should carry the same one.
  return Header() + R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aMode;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
flat out int vMode;
void main() {
  vUv = aUv;
  vColor = aColor;
  vMode = int(aMode + 0.5);
  gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";
}

std::string QuadFragment() {
  // The mode is chosen per triangle, so one draw can mix plain shapes, images and glyph-like
  // coverage as long as they share uImage. Any value other than 0 or 1 is treated as coverage,
  // where the image's own colour is ignored.
  return Header() + R"(
in vec2 vUv;
in vec4 vColor;
flat in int vMode;  // 0 flat colour, 1 colour image, 2 coverage in the image's alpha
uniform sampler2D uImage;
out vec4 oColor;
void main() {
  if (vMode == 0) oColor = vColor;
  else if (vMode == 1) oColor = vColor * texture(uImage, vUv);
  else oColor = vec4(vColor.rgb, vColor.a * texture(uImage, vUv).a);
}
)";
}

}  // namespace rr::shaders
