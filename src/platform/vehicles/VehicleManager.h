#pragma once
// The vehicle package's scene manager, one per scene: spawns vehicles from templates, keeps the
// player's vehicle (the one that takes the player's driving input), applies the player's stored
// customisation, and makes positional one-shot sounds. Instance() makes one in the active scene if
// none is there, so game code can call the package without authoring it.
#include "platform/audio/AudioSourceComponent.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/TypeBuilder.h"
#include "platform/input/DrivingControls.h"

#include <functional>
#include <string>

namespace rr {

class VehicleController;

/// Vehicle package manager component.
class VehicleManager : public Component {
  RR_TYPE(VehicleManager)
 public:
  /// The scene's manager; one is made on a new node "VehicleManager" when there is none.
  static VehicleManager& Instance();
  /// The scene's manager, or null (never makes one).
  static VehicleManager* Find();

  /// Instantiates the vehicle of `templateController` (its node's tree, keeping the node's name)
  /// at a world pose, sets its flags, and registers it as the player's when asked. Returns the
  /// new vehicle's controller (null with an error line if the template has none).
  VehicleController* Spawn(const VehicleController& templateController, glm::vec3 position, glm::quat rotation,
                           bool registerAsPlayer, bool controllable, bool engineRunning);
  /// Makes `vehicle` the player's vehicle (and the active one) with these flags.
  void RegisterPlayerVehicle(VehicleController& vehicle, bool controllable, bool engineRunning);
  /// The player's vehicle stops taking input; afterwards no vehicle is registered.
  void DeregisterPlayerVehicle();
  /// The registered player's vehicle, or null.
  VehicleController* PlayerVehicle() const { return player_.Get(); }
  /// Tells the manager which vehicle the player has in front of them (the garage's shown copy).
  void SetActivePlayerVehicle(VehicleController& vehicle) { active_ = &vehicle; }
  /// The active player vehicle, or null.
  VehicleController* ActivePlayerVehicle() const { return active_.Get(); }

  /// Applies the stored customisation of this vehicle (keyed by its node name) to it.
  void ApplyCustomisation(VehicleController& vehicle);
  /// Stores a body colour for vehicles of this node name (the garage's paint choice).
  static void StoreBodyColour(const std::string& vehicleName, glm::vec4 colour);
  /// The preference key of a vehicle's body colour.
  static std::string BodyColourKey(const std::string& vehicleName);

  /// Switches the low beams of the player's vehicle (or the active one).
  void SetLowBeam(bool on);

  /// A positional sound: a new child `name` of `at` with a 3D source (distance range, volume,
  /// clip, looping); plays at once when `playNow`; removes itself when done when `removeWhenDone`.
  AudioSourceComponent& CreateAudioSource(Node& at, const std::string& name, float minDistance, float maxDistance,
                                          float volume, AudioClipPtr clip, bool loop, bool playNow,
                                          bool removeWhenDone);

  /// Replaces where the player's input comes from (bots, tests, the headless demo); empty restores
  /// the keyboard, controller and touch controls.
  void SetPlayerInputSource(std::function<DrivingInput()> source) { inputSource_ = std::move(source); }
  /// The player's driving input for this step.
  DrivingInput ReadPlayerInput() const;

 private:
  Handle<VehicleController> player_;
  Handle<VehicleController> active_;
  std::function<DrivingInput()> inputSource_;
};

}  // namespace rr
