#pragma once
// The vehicle package's controller, on the root node of a vehicle template beside its RigidBody
// (mass and centre of mass live there). It makes a Bullet raycast vehicle from the WheelCollider
// nodes below it and, every physics step, turns the driver's input into engine force, brakes and
// steering. A simple automatic gearbox picks the gear from the revs; the engine sound's pitch
// follows the revs. Engine off: no drive (brakes and steering still work). Not controllable: the
// driver's input is ignored altogether. Only the vehicle registered with the VehicleManager as the
// player's receives the player's input.
#include "platform/audio/AudioSourceComponent.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/TypeBuilder.h"
#include "platform/input/DrivingControls.h"
#include "platform/physics/PhysicsTypes.h"

#include <functional>
#include <memory>
#include <vector>

class btRaycastVehicle;

namespace rr {

class PhysicsSystem;
class RigidBody;
class WheelCollider;
class WheelRaycaster;

/// Vehicle controller component.
class VehicleController : public Component {
  RR_TYPE(VehicleController)
 public:
  VehicleController();
  ~VehicleController() override;

  // Authored tuning.
  float engineTorque = 160.0f;          ///< N·m at the crank at full throttle
  float idleRpm = 900.0f;               ///< revs with the engine running and no drive
  float maxRpm = 6500.0f;               ///< no drive above these revs
  float shiftUpRpm = 5200.0f;           ///< the gearbox shifts up above these revs
  float shiftDownRpm = 2200.0f;         ///< and down below these
  std::vector<float> gearRatios{3.2f, 2.1f, 1.5f, 1.15f, 0.92f};  ///< forward gears, first to top
  float reverseRatio = 3.0f;            ///< reverse gear
  float finalDrive = 3.6f;              ///< axle ratio
  float topSpeed = 160.0f;              ///< km/h; no drive above it
  float brakeTorque = 900.0f;           ///< N·m per wheel at full brake
  float handbrakeTorque = 2500.0f;      ///< N·m on each handbrake wheel
  float handbrakeGrip = 1.0f;           ///< share of their grip the handbrake wheels keep while it is held (below 1 they slide)
  float rollingResistance = 120.0f;     ///< N of drag at each wheel when coasting
  float maxSteerAngle = 35.0f;          ///< degrees at standstill
  float steerAngleAtTopSpeed = 8.0f;    ///< degrees at top speed (the limit falls linearly)
  float steerSpeed = 150.0f;            ///< degrees per second the wheels turn toward the asked angle
  float secondsTo50Kmh = 6.0f;          ///< promised 0-50 km/h time at full throttle on the flat
  Handle<Node> chassis;                 ///< node of the vehicle body (weapons mount on it)
  std::vector<Handle<Node>> lowBeamHeadlights;  ///< nodes switched on and off with the low beams
  Handle<AudioSourceComponent> engineSound;     ///< looping engine source; its pitch follows the revs, held while time stands still
  float minEnginePitch = 0.8f;          ///< pitch at idle
  float maxEnginePitch = 2.2f;          ///< pitch at maxRpm
  glm::vec4 bodyColour{1.0f};           ///< paint; the stored customisation sets it

  /// Whether the driver's input is taken at all.
  bool Controllable() const { return controllable_; }
  /// Sets whether the driver's input is taken.
  void SetControllable(bool on) { controllable_ = on; }
  /// Whether the engine runs.
  bool EngineRunning() const { return engineRunning_; }
  /// Starts or stops the engine (its sound too).
  void SetEngineRunning(bool on);
  /// The low-beam headlights switch.
  bool LowBeam() const { return lowBeam_; }
  /// Switches the low beams (activates or deactivates the headlight nodes).
  void SetLowBeam(bool on);
  /// The chassis node (the root when none is authored).
  Node& ChassisNode() const;
  /// Sets the paint and tells the listener.
  void SetBodyColour(glm::vec4 colour);
  /// Called with the new paint (the renderer's body material can follow it).
  std::function<void(glm::vec4)> onBodyColour;

  /// Input for the next physics steps from someone other than the player (AI, tests, replays);
  /// the player's vehicle takes the VehicleManager's input instead.
  void SetDriverInput(const DrivingInput& input) { driverInput_ = input; }
  /// The input used at the last step (after the controllable and engine rules).
  const DrivingInput& AppliedInput() const { return applied_; }
  /// Speed in km/h (body velocity length × 3.6).
  float SpeedKmh() const;
  /// Current gear: 1.. forward, -1 reverse.
  int Gear() const { return gear_; }
  /// Engine revs per minute.
  float Rpm() const { return rpm_; }
  /// The wheels, in the order the raycast vehicle holds them.
  const std::vector<Handle<WheelCollider>>& Wheels() const { return wheels_; }

  void Enabled() override;
  void PhysicsStep() override;
  void EveryFrame() override;
  void Disabled() override;

 private:
  bool Build();
  void TearDown();
  void Drive(const DrivingInput& in, float dt);
  void ReadWheelContacts();
  /// Puts a wheel's visual at the wheel's world pose.
  static void PlaceVisual(Node& visual, const Pose& pose);

  bool controllable_ = false;
  bool engineRunning_ = false;
  bool engineHeld_ = false;  // the engine sound held while game time stands still
  bool lowBeam_ = false;
  bool reportedNoWheels_ = false;
  DrivingInput driverInput_;
  DrivingInput applied_;
  int gear_ = 1;
  float rpm_ = 0.0f;
  float steerAngle_ = 0.0f;
  std::vector<Handle<WheelCollider>> wheels_;
  Handle<RigidBody> body_;
  BodyId builtFor_;
  PhysicsSystem* system_ = nullptr;
  std::unique_ptr<WheelRaycaster> raycaster_;
  std::unique_ptr<btRaycastVehicle> vehicle_;
};

}  // namespace rr
