/*
 * Game manager events move the rig through its phases: the spawn event supplies the vehicle, the
 * count-down event plays a state, and the game start fixes the origin and takes the camera from
 * the animator. After that, each frame derives the rig's whole pose from that origin and the
 * vehicle's position. Only the field of view carries over from frame to frame, as it is eased.
 */
#include "vehicle/TQ_Camera.h"

#include <algorithm>

#include "core/TQ_GamePlayManager.h"
#include "platform/engine/FieldTraits.h"
#include "platform/engine/Time.h"
#include "platform/render/AnimatorComponent.h"
#include "platform/render/CameraComponent.h"
#include "vehicle/TQ_PlayerManager.h"

namespace rr {

void TQ_Camera::Describe(TypeBuilder<TQ_Camera>& t) {
  t.Field("canTrack", &TQ_Camera::canTrack)
      .Field("distance", &TQ_Camera::distance)
      .Field("field", &TQ_Camera::field)
      .Field("minDistance", &TQ_Camera::minDistance)
      .Field("maxDistance", &TQ_Camera::maxDistance)
      .Field("minHeight", &TQ_Camera::minHeight)
      .Field("maxHeight", &TQ_Camera::maxHeight)
      .Field("maxSidewaysTransform", &TQ_Camera::maxSidewaysTransform)
      .Field("minFOV", &TQ_Camera::minFOV)
      .Field("maxFOV", &TQ_Camera::maxFOV)
      .Field("yawFactor", &TQ_Camera::yawFactor)
      .Field("animationIntro", &TQ_Camera::animationIntro)
      .Field("animationCountDown", &TQ_Camera::animationCountDown);
}
RR_REGISTER(TQ_Camera)

CameraComponent* TQ_Camera::Camera() const { return cam.Get(); }

// With the defaults, 30 units away gives (30 - 10) / 40 = 0.5.
float TQ_Camera::FieldAt(float distanceToOrigin) const {
  return std::clamp((distanceToOrigin - minDistance) / (maxDistance - minDistance), 0.0f, 1.0f);
}

// Runs from maxFOV at 0 down to minFOV at 1; with the defaults 0.5 gives 40 degrees.
float TQ_Camera::TargetFieldOfView(float normalisedDistance) const {
  return maxFOV + (minFOV - maxFOV) * normalisedDistance;
}

void TQ_Camera::Created() {
  cam = GetNode().FindInChildren<CameraComponent>(true);
  animator = GetNode().FindInChildren<AnimatorComponent>(true);
}

void TQ_Camera::Enabled() {
  TQ_GamePlayManager::OnPlayerSpawned.Add(this, &TQ_Camera::TQ_GamePlayManager_OnPlayerSpawned);
  TQ_GamePlayManager::OnCountDownStarted.Add(this, &TQ_Camera::TQ_GamePlayManager_OnCountDownStarted);
  TQ_GamePlayManager::OnGameStarted.Add(this, &TQ_Camera::TQ_GamePlayManager_OnGameStarted);
}

// Mirrors Enabled, so a disabled rig gets none of these events.
void TQ_Camera::Disabled() {
  TQ_GamePlayManager::OnPlayerSpawned.Remove(this, &TQ_Camera::TQ_GamePlayManager_OnPlayerSpawned);
  TQ_GamePlayManager::OnCountDownStarted.Remove(this, &TQ_Camera::TQ_GamePlayManager_OnCountDownStarted);
  TQ_GamePlayManager::OnGameStarted.Remove(this, &TQ_Camera::TQ_GamePlayManager_OnGameStarted);
}

void TQ_Camera::TQ_GamePlayManager_OnPlayerSpawned(TQ_PlayerManager* Player) {
  playerVehicle = Player ? &Player->GetNode() : nullptr;
}

void TQ_Camera::TQ_GamePlayManager_OnCountDownStarted() {
  if (AnimatorComponent* a = animator.Get()) a->PlayState(animationCountDown);
}

void TQ_Camera::TQ_GamePlayManager_OnGameStarted() {
  canTrack = true;
  Node& rig = GetNode();
  glm::vec3 p = rig.Position();
  rig.SetPosition({p.x, minHeight, p.z});
  // The origin keeps the rig's authored x and z but takes minHeight as its height; Track measures
  // and places everything from it.
  orgPos = rig.Position();
  CameraComponent* camera = cam.Get();
  if (AnimatorComponent* a = animator.Get()) {
    // Switched off before the child camera is reset, so the animation no longer poses it and the
    // rig's own transform decides the view.
    a->SetEnabled(false);
    // A camera on the rig's own node is already at the rig's origin.
    if (camera && &camera->GetNode() != &rig) {
      camera->GetNode().SetLocalPosition(glm::vec3(0.0f));
      camera->GetNode().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
  }
  if (camera) camera->fieldOfView = kStartFieldOfView;
}

void TQ_Camera::EveryFrame() {
  CameraComponent* camera = cam.Get();
  if (!camera || !camera->IsActiveAndEnabled() || !playerVehicle || !canTrack) return;
  Track();
}

void TQ_Camera::Track() {
  CameraComponent& camera = *cam.Get();
  Node& rig = GetNode();
  const glm::vec3 v = playerVehicle.Get()->Position();
  // Measured from the fixed origin, not from the rig, so the rig's own rise cannot feed back into
  // the distance.
  distance = glm::distance(v, orgPos);
  field = FieldAt(distance);
  const float target = TargetFieldOfView(field);
  // At 60 frames per second this closes 3 / 60 = 5% of the gap. The clamp stops a frame longer
  // than a third of a second from overshooting the target.
  const float t = std::clamp(kFieldOfViewEase * Time::Delta(), 0.0f, 1.0f);
  camera.fieldOfView += (target - camera.fieldOfView) * t;
  glm::vec3 p = orgPos + glm::vec3(0.0f, maxHeight * field, 0.0f);
  // With the origin at x 0 and the vehicle at x 20, the rig moves to x 2.
  p.x += (v.x - p.x) * maxSidewaysTransform;
  rig.SetPosition(p);
  rig.LookAt(v, glm::vec3(0.0f, 1.0f, 0.0f));
  // The roll comes after LookAt, which sets the rotation anew and would wipe it out. In the same
  // example it is 0.25 * (2 + 20) = 5.5 degrees.
  rig.RotateAround(glm::vec3(0.0f, 0.0f, 1.0f), yawFactor * (p.x + v.x), Space::Self);
}

}  // namespace rr
