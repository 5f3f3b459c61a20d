/*
 * Keeps handles to two vehicles, the registered player's and the active one, and routes spawning,
 * low beams, stored paint and driving input through them. Registering a vehicle sets both handles,
 * while deregistering clears only the first. Paint travels through Prefs under a key built from
 * the node name, so a vehicle must carry the name its colour was stored under.
 */
#include "platform/vehicles/VehicleManager.h"

#include "platform/audio/AudioOneShot.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SingleInstance.h"
#include "platform/prefs/Prefs.h"
#include "platform/vehicles/VehicleController.h"

#include <cstdio>

namespace rr {

RR_REGISTER(VehicleManager)

void VehicleManager::Describe(TypeBuilder<VehicleManager>&) {}

VehicleManager* VehicleManager::Find() { return SingleInstance<VehicleManager>::Get(); }

VehicleManager& VehicleManager::Instance() {
  if (VehicleManager* m = Find()) return *m;
  // Recorded with SingleInstance before returning, so the next call finds this manager instead of
  // making a second.
  VehicleManager& made = Engine::Current().CreateNode("VehicleManager").Add<VehicleManager>();
  SingleInstance<VehicleManager>::Set(&made);
  return made;
}

VehicleController* VehicleManager::Spawn(const VehicleController& templateController, glm::vec3 position,
                                         glm::quat rotation, bool registerAsPlayer, bool controllable,
                                         bool engineRunning) {
  Node& copy = Engine::Current().Instantiate(templateController.GetNode(), Pose{position, rotation});
  // The name is part of the preference key, so the copy must bear the template's name for
  // ApplyCustomisation to find the colour.
  copy.SetName(templateController.GetNode().Name());
  VehicleController* vehicle = copy.Get<VehicleController>();
  if (!vehicle) {
    Log::Error("VehicleManager: '" + copy.Name() + "' carries no VehicleController after instantiation");
    return nullptr;
  }
  vehicle->SetControllable(controllable);
  vehicle->SetEngineRunning(engineRunning);
  // Registration sets the two flags again with the same values and also makes the copy the active
  // vehicle.
  if (registerAsPlayer) RegisterPlayerVehicle(*vehicle, controllable, engineRunning);
  return vehicle;
}

void VehicleManager::RegisterPlayerVehicle(VehicleController& vehicle, bool controllable, bool engineRunning) {
  player_ = &vehicle;
  active_ = &vehicle;
  vehicle.SetControllable(controllable);
  vehicle.SetEngineRunning(engineRunning);
}

void VehicleManager::DeregisterPlayerVehicle() {
  // Replaces any input set earlier through SetDriverInput with a default one, so old input does
  // not linger once the manager's input stops.
  if (VehicleController* v = player_.Get()) v->SetDriverInput(DrivingInput{});
  player_.Reset();
}

std::string VehicleManager::BodyColourKey(const std::string& vehicleName) {
  return "VehiclePackage." + vehicleName + ".BodyColour";
}

void VehicleManager::StoreBodyColour(const std::string& vehicleName, glm::vec4 colour) {
  char text[64];
  // Four decimals per channel, separated by spaces, the layout ApplyCustomisation scans: (1, 0.5,
  // 0, 1) becomes "1.0000 0.5000 0.0000 1.0000".
  std::snprintf(text, sizeof text, "%.4f %.4f %.4f %.4f", colour.r, colour.g, colour.b, colour.a);
  Prefs::SetString(BodyColourKey(vehicleName), text);
}

void VehicleManager::ApplyCustomisation(VehicleController& vehicle) {
  const std::string key = BodyColourKey(vehicle.GetNode().Name());
  if (!Prefs::HasKey(key)) return;
  glm::vec4 c{1.0f};
  std::string text = Prefs::GetString(key);
  // A short or malformed text may already have overwritten some channels of c, so anything but
  // four parsed numbers returns before c is used.
  if (std::sscanf(text.c_str(), "%f %f %f %f", &c.r, &c.g, &c.b, &c.a) != 4) {
    Log::Error("VehicleManager: the stored body colour '" + text + "' under " + key +
               " is not four numbers; the vehicle keeps its authored colour");
    return;
  }
  // Prefs text can hold any number, so each channel is limited to 0..1; a stored 1.2 is applied as
  // 1.
  vehicle.SetBodyColour(glm::clamp(c, glm::vec4(0.0f), glm::vec4(1.0f)));
}

void VehicleManager::SetLowBeam(bool on) {
  // With no registered player the active vehicle is used, so the lights still work on one that is
  // merely shown.
  VehicleController* v = player_.Get() ? player_.Get() : active_.Get();
  if (v) v->SetLowBeam(on);
}

AudioSourceComponent& VehicleManager::CreateAudioSource(Node& at, const std::string& name, float minDistance,
                                                        float maxDistance, float volume, AudioClipPtr clip, bool loop,
                                                        bool playNow, bool removeWhenDone) {
  return CreateOneShotSource(at, name, minDistance, maxDistance, volume, std::move(clip), loop, playNow,
                             removeWhenDone);
}

DrivingInput VehicleManager::ReadPlayerInput() const {
  // Replacement and device input both pass through TapPlayerDriving.
  return TapPlayerDriving(inputSource_ ? inputSource_() : ReadDrivingInput());
}

}  // namespace rr
