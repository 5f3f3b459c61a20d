/*
 * Builds a fixed showcase picture: primitive shapes on a striped road, a campfire with smoke, two
 * local lights and a small 2D panel. The constructor runs both particle effects ahead, Update
 * advances them, and Frame assembles a complete new render frame from constants plus the present
 * particles. Between calls only the particles differ, so without Update the picture stands still.
 * Simulation and drawing take their emitter transforms from the same two helpers, which keeps them
 * in step.
 */
#include "demo/DemoScene.h"

#include <glm/gtc/matrix_transform.hpp>

namespace rr {
namespace {

// Read right to left: scale, then yaw, then move. A shape is thus stretched along its own axes and
// turned about its own origin, not swung round the world's.
glm::mat4 Trs(glm::vec3 position, glm::vec3 scale, float yawDegrees = 0.0f) {
  return glm::translate(glm::mat4(1.0f), position) *
         glm::rotate(glm::mat4(1.0f), glm::radians(yawDegrees), glm::vec3(0, 1, 0)) *
         glm::scale(glm::mat4(1.0f), scale);
}

// Whatever is not set here keeps the DrawItem defaults; the caller gets a copy and may still
// change it, as the ground and the road do with their patterns.
DrawItem Item(const char* mesh, glm::vec4 color, glm::mat4 world, Shading shading = Shading::Smooth) {
  DrawItem item;
  item.mesh = PrimitiveMesh(mesh);
  item.material.albedo = color;
  item.material.shading = shading;
  item.world = world;
  return item;
}

ParticleSettings FireSettings() {
  ParticleSettings s;
  s.lifetime = {0.6f, 1.0f};
  s.speed = {1.5f, 2.5f};
  s.size = {0.9f, 1.4f};
  s.startColor = {1.0f, 0.75f, 0.25f, 0.9f};
  s.startColorAlt = {1.0f, 0.45f, 0.1f, 0.9f};
  s.gravity = -0.2f;
  s.rate = 90.0f;
  s.coneAngle = 12.0f;
  s.radius = 0.4f;
  s.sizeOverLife = {1.0f, 0.3f};
  s.colorOverLife = {{0.0f, {1, 1, 1, 1}}, {0.7f, {1, 0.6f, 0.4f, 0.8f}}, {1.0f, {1, 0.3f, 0.2f, 0.0f}}};
  s.blend = ParticleBlend::Additive;
  return s;
}

ParticleSettings SmokeSettings() {
  ParticleSettings s;
  s.lifetime = {2.5f, 3.5f};
  s.speed = {0.8f, 1.3f};
  s.size = {0.8f, 1.2f};
  s.startColor = {0.35f, 0.35f, 0.35f, 0.55f};
  s.startColorAlt = {0.5f, 0.5f, 0.5f, 0.45f};
  s.gravity = -0.05f;
  s.rate = 12.0f;
  s.coneAngle = 18.0f;
  s.radius = 0.3f;
  s.sizeOverLife = {1.0f, 3.0f};
  // Alpha is 0 at both ends of a puff's life and full at 15 % of it, so smoke neither pops in nor
  // vanishes abruptly.
  s.colorOverLife = {{0.0f, {1, 1, 1, 0}}, {0.15f, {1, 1, 1, 1}}, {1.0f, {1, 1, 1, 0}}};
  s.space = ParticleSpace::World;
  s.lit = true;
  return s;
}

glm::mat4 FireWorld() { return glm::translate(glm::mat4(1.0f), DemoScene::kFirePosition); }
// The smoke starts 1.2 above the fire's origin, so that it rises out of the flames rather than
// from among the stones.
glm::mat4 SmokeWorld() { return glm::translate(glm::mat4(1.0f), DemoScene::kFirePosition + glm::vec3(0, 1.2f, 0)); }

}  // namespace

DemoScene::DemoScene() : fire_(FireSettings(), 7), smoke_(SmokeSettings(), 11) {
  fire_.Play();
  // Both effects are set playing before the warm-up below. Its 150 steps of 1/60 s make 2.5 s,
  // well past the longest flame life of 1.0 s and equal to the shortest smoke life.
  smoke_.Play();
  // Let the effects fill out before the first frame.
  for (int i = 0; i < 150; ++i) Update(1.0f / 60.0f);
}

void DemoScene::Update(float dt) {
  fire_.Simulate(dt, FireWorld());
  smoke_.Simulate(dt, SmokeWorld());
}

RenderFrame DemoScene::Frame() const {
  RenderFrame f;
  f.camera.position = {0.0f, 5.0f, -10.0f};
  f.camera.rotation = glm::angleAxis(glm::radians(16.0f), glm::vec3(1, 0, 0));  // pitch down toward +z
  f.camera.fieldOfView = 60.0f;
  f.sun.direction = glm::normalize(glm::vec3(0.75f, -0.8f, 0.2f));
  f.sun.intensity = 1.0f;
  f.fog = {true, {0.70f, 0.78f, 0.88f}, 40.0f, 160.0f};

  DrawItem ground = Item("plane", {0.36f, 0.55f, 0.25f, 1.0f}, Trs({0, 0, 40}, {200, 1, 200}));
  ground.material.pattern = SurfacePattern::Noise;
  ground.material.patternTiling = {25.0f, 25.0f};
  f.items.push_back(ground);
  // Raised by 0.01 because a road at the ground's own height would flicker against it in the depth
  // test.
  DrawItem road = Item("plane", {1, 1, 1, 1}, Trs({4.0f, 0.01f, 40}, {7, 1, 200}));
  road.material.pattern = SurfacePattern::Stripes;
  road.material.patternTiling = {1.0f, 25.0f};
  f.items.push_back(road);

  f.items.push_back(Item("box", {0.85f, 0.12f, 0.10f, 1}, Trs(kBoxCentre, glm::vec3(kBoxSize), 25.0f)));
  f.items.push_back(Item("sphere", {0.15f, 0.35f, 0.9f, 1}, Trs({1.0f, 1.0f, 16.0f}, glm::vec3(2.0f))));
  f.items.push_back(Item("cylinder", {0.9f, 0.75f, 0.15f, 1}, Trs({-9.0f, 1.5f, 20.0f}, {1.5f, 3.0f, 1.5f})));
  f.items.push_back(Item("cone", {0.95f, 0.45f, 0.1f, 1}, Trs({7.5f, 0.5f, 4.0f}, glm::vec3(1.0f)), Shading::Flat));
  // A few zombie-like figures: capsule bodies with sphere heads, one draw call per pair.
  for (int i = 0; i < 5; ++i) {
    // The odd figures stand 1.5 further back, giving two staggered rows: x runs from 2.0 to 7.6, z
    // alternates between 22.0 and 23.5.
    glm::vec3 p(2.0f + i * 1.4f, 0.0f, 22.0f + (i % 2) * 1.5f);
    f.items.push_back(Item("capsule", {0.35f, 0.45f, 0.3f, 1}, Trs(p + glm::vec3(0, 0.8f, 0), {0.6f, 0.8f, 0.6f})));
    f.items.push_back(Item("sphere", {0.55f, 0.65f, 0.45f, 1}, Trs(p + glm::vec3(0, 1.8f, 0), glm::vec3(0.45f))));
  }
  // The fire's stones.
  for (int i = 0; i < 6; ++i) {
    // Six stones 60 degrees apart close a ring of radius 0.8; stone 1, for example, lies at about
    // (0.4, 0.69) from the centre. Each is also yawed 30 degrees more than the last, so the ring
    // looks less regular.
    float a = glm::radians(60.0f * i);
    glm::vec3 p = kFirePosition + glm::vec3(std::cos(a) * 0.8f, 0.12f, std::sin(a) * 0.8f);
    f.items.push_back(Item("box", {0.4f, 0.4f, 0.42f, 1}, Trs(p, glm::vec3(0.3f, 0.25f, 0.3f), 30.0f * i), Shading::Flat));
  }

  LocalLight spot;
  spot.type = LightType::Spot;
  spot.position = kSpotTarget + glm::vec3(0.0f, 6.0f, -2.0f);
  // Derived from the position set just above, so the lamp keeps facing its target if that offset
  // changes. The target is about 6.3 away, well inside the range of 14.
  spot.direction = glm::normalize(kSpotTarget - spot.position);
  spot.color = {1.0f, 0.85f, 0.6f};
  spot.intensity = 2.5f;
  spot.range = 14.0f;
  spot.spotAngle = 40.0f;
  f.lights.push_back(spot);
  LocalLight fireLight;
  fireLight.position = kFirePosition + glm::vec3(0, 1.0f, 0);
  fireLight.color = {1.0f, 0.55f, 0.2f};
  fireLight.intensity = 2.0f;
  fireLight.range = 8.0f;
  f.lights.push_back(fireLight);

  // Needs the same transforms that Update simulates with, or the particles would be drawn away
  // from their emitters.
  fire_.AppendBatch(FireWorld(), f.particles);
  smoke_.AppendBatch(SmokeWorld(), f.particles);

  DrawList2D panel;
  panel.sortOrder = 0;
  Quad2D back;
  back.min = {16, 16};
  back.max = {216, 56};
  back.color = {0.05f, 0.05f, 0.08f, 0.6f};
  panel.quads.push_back(back);
  // The 140 by 16 bar lies within the 200 by 40 backing, 8 in from its left edge and 12 from its
  // top and bottom.
  Quad2D bar;
  bar.min = {24, 28};
  bar.max = {164, 44};
  bar.color = {0.85f, 0.15f, 0.1f, 1.0f};
  panel.quads.push_back(bar);
  f.canvases.push_back(panel);
  return f;
}

}  // namespace rr
