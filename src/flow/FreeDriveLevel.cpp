/*
 * Runs a level where the player simply drives the selected vehicle. Created restores time and
 * sound, FirstFrame looks up the template and spawns it, and EveryFrame moves the camera after it.
 * The vehicle handle joins the last two: while it is empty, as after a failed spawn, the camera is
 * left alone.
 */
#include "flow/FreeDriveLevel.h"

#include <cmath>

#include "core/TQ_API.h"
#include "core/TQ_PlayerVehicles.h"
#include "core/TQ_Settings.h"
#include "platform/audio/AudioListener.h"
#include "platform/engine/FieldTraits.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/prefs/Prefs.h"
#include "platform/vehicles/VehicleController.h"
#include "platform/vehicles/VehicleManager.h"
#include "vehicle/TQ_PlayerManager.h"

namespace rr {

void FreeDriveLevel::Describe(TypeBuilder<FreeDriveLevel>& t) {
  t.Field("spawnPoint", &FreeDriveLevel::spawnPoint)
      .Field("camera", &FreeDriveLevel::camera)
      .Field("isNight", &FreeDriveLevel::isNight)
      .Field("followDistance", &FreeDriveLevel::followDistance)
      .Field("followHeight", &FreeDriveLevel::followHeight)
      .Field("followSharpness", &FreeDriveLevel::followSharpness);
}
RR_REGISTER(FreeDriveLevel)

void FreeDriveLevel::Created() {
  // A level opened from a paused one runs again here.
  Time::SetScale(TQ_Settings::OrDefaults().timeScale);
  AudioListener::SetPaused(false);
}

void FreeDriveLevel::FirstFrame() {
  int index = Prefs::GetInt(TQ_API::kSelectedVehicleKey, 0);
  TQ_PlayerVehicles* vehicles = TQ_PlayerVehicles::Instance();
  // The stored index may not fit the list, so it is checked against both ends before use; any
  // failed step yields null and ends in the error below.
  const TQ_PlayerManager* player = vehicles && index >= 0 && index < static_cast<int>(vehicles->playerVehicles.size())
                                       ? vehicles->playerVehicles[index].vehicle.Get()
                                       : nullptr;
  const VehicleController* source = player ? player->GetNode().Get<VehicleController>() : nullptr;
  if (!source) {
    Log::Error("Free drive: no vehicle template with a VehicleController for \"SelectedPlayerVehicleIndex\" " +
               std::to_string(index) + " in assets/TQ_PlayerVehicles.json.");
    return;
  }
  Node* at = spawnPoint.Get();
  VehicleManager& package = VehicleManager::Instance();
  // Without a spawn point the vehicle starts at the world origin, unrotated.
  VehicleController* controller = package.Spawn(*source, at ? at->Position() : glm::vec3(0.0f),
                                                at ? at->Rotation() : glm::quat(1, 0, 0, 0), true, true, true);
  if (!controller) return;
  package.ApplyCustomisation(*controller);
  controller->SetLowBeam(isNight);
  vehicle = &controller->GetNode();
  Log::Info("Free drive with " + controller->GetNode().Name());
}

void FreeDriveLevel::EveryFrame() {
  Node* v = vehicle.Get();
  Node* cam = camera.Get();
  if (!v || !cam) return;
  glm::vec3 forward = v->Forward();
  // Flattening the direction keeps the camera level when the vehicle pitches. If it points almost
  // straight up or down, too little is left to normalize, so world +Z is used.
  forward.y = 0.0f;
  forward = glm::length(forward) > 1e-3f ? glm::normalize(forward) : glm::vec3(0, 0, 1);
  // With the defaults, a vehicle at the origin facing +Z puts the camera's goal at (0, 4, -9).
  glm::vec3 target = v->Position() - forward * followDistance + glm::vec3(0, followHeight, 0);
  // The exponential makes the approach independent of frame rate: at sharpness 4, a 0.1 second
  // frame covers about 33 percent of the gap, and two 0.05 second frames cover the same.
  float blend = 1.0f - std::exp(-followSharpness * Time::Delta());
  cam->SetPosition(glm::mix(cam->Position(), target, blend));
  // Aims 1.2 units above the vehicle's origin, after the move, so the view direction fits the
  // camera's new position.
  cam->LookAt(v->Position() + glm::vec3(0, 1.2f, 0));
}

}  // namespace rr
