/*
 * Changes the open level's lights and environments to suit the active daily plan. Night and Fog
 * are the two modifiers handled; any other modifier, or no plan at all, leaves the level as
 * authored. TQ_GamePlayManager::FirstFrame calls Apply before SpawnPlayer, because the low beams
 * take isNight at the spawn.
 */
#include "core/DailyWaveLevel.h"

#include "core/DailyWave.h"
#include "core/TQ_GamePlayManager.h"
#include "platform/engine/Engine.h"
#include "platform/render/EnvironmentComponent.h"
#include "platform/render/LightComponent.h"

namespace rr {

void DailyWaveLevel::Apply(Engine& engine, TQ_GamePlayManager& manager) {
  const DailyWave::Plan* plan = DailyWave::Active();
  if (!plan) return;
  if (plan->modifier == DailyWave::Modifier::Night) {
    manager.isNight = true;
    for (LightComponent* light : engine.FindAll<LightComponent>())
      if (light->lightType == LightKind::Directional) {
        light->color = {0.55f, 0.65f, 1.0f};
        light->intensity = 0.3f;
      }
    for (EnvironmentComponent* environment : engine.FindAll<EnvironmentComponent>()) {
      environment->skyZenith = {0.02f, 0.03f, 0.07f};
      environment->skyHorizon = {0.08f, 0.1f, 0.17f};
      environment->skyGround = {0.03f, 0.03f, 0.04f};
      environment->ambient = {0.1f, 0.11f, 0.17f};
      environment->fog = true;
      environment->fogColor = {0.05f, 0.06f, 0.1f};
      environment->fogStart = 20.0f;
      environment->fogEnd = 95.0f;
    }
  } else if (plan->modifier == DailyWave::Modifier::Fog) {
    for (EnvironmentComponent* environment : engine.FindAll<EnvironmentComponent>()) {
      // A night level keeps its night: the fog is dark there.
      const glm::vec3 grey = manager.isNight ? glm::vec3{0.1f, 0.11f, 0.14f} : glm::vec3{0.63f, 0.66f, 0.68f};
      environment->fog = true;
      environment->fogColor = grey;
      environment->skyHorizon = grey;
      // Full fog at 42 instead of the daily night's 95, so zombies come into sight much later.
      environment->fogStart = 4.0f;
      environment->fogEnd = 42.0f;
    }
  }
}

}  // namespace rr
