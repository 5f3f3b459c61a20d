#pragma once
// A self-contained scene for screenshots, tests and benchmarks of the renderer without content or
// the engine: ground, a road, primitives, the sun with shadows, a spot light, a fire light with
// fire and smoke, and a screen panel.
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderFrame.h"

namespace rr {

/// The demo scene and its particle state.
class DemoScene {
 public:
  DemoScene();
  /// Advances the particles by dt seconds.
  void Update(float dt);
  /// The frame to draw now.
  RenderFrame Frame() const;

  /// World position of the red box's centre (tests look for it).
  static constexpr glm::vec3 kBoxCentre{-2.5f, 1.0f, 6.0f};
  /// Edge of the red box.
  static constexpr float kBoxSize = 2.0f;
  /// Where the spot light shines on the ground.
  static constexpr glm::vec3 kSpotTarget{5.0f, 0.0f, 12.0f};
  /// Where the fire burns.
  static constexpr glm::vec3 kFirePosition{-6.5f, 0.0f, 10.0f};

 private:
  ParticleSystem fire_;
  ParticleSystem smoke_;
};

}  // namespace rr
