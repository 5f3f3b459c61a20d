/*
 * Drives a vehicle through Bullet's raycast vehicle, built from the WheelCollider components below
 * its node. Each physics step first makes sure the Bullet vehicle matches the current body, then
 * picks the input, and Drive turns it into steering, gear, engine force and brake for each wheel.
 * Each frame copies the wheel contacts back, places the wheel meshes and sets the engine's pitch
 * from the rpm of the last step. The wheel list and Bullet's wheels share one index, which the
 * per-wheel loops depend on.
 */
#include "platform/vehicles/VehicleController.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicles/VehicleManager.h"
#include "platform/vehicles/WheelCollider.h"
#include "platform/vehicles/WheelRaycaster.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace rr {

RR_REGISTER(VehicleController)

void VehicleController::Describe(TypeBuilder<VehicleController>& t) {
  t.Field("engineTorque", &VehicleController::engineTorque)
      .Field("idleRpm", &VehicleController::idleRpm)
      .Field("maxRpm", &VehicleController::maxRpm)
      .Field("shiftUpRpm", &VehicleController::shiftUpRpm)
      .Field("shiftDownRpm", &VehicleController::shiftDownRpm)
      .Field("gearRatios", &VehicleController::gearRatios)
      .Field("reverseRatio", &VehicleController::reverseRatio)
      .Field("finalDrive", &VehicleController::finalDrive)
      .Field("topSpeed", &VehicleController::topSpeed)
      .Field("brakeTorque", &VehicleController::brakeTorque)
      .Field("handbrakeTorque", &VehicleController::handbrakeTorque)
      .Field("handbrakeGrip", &VehicleController::handbrakeGrip)
      .Field("rollingResistance", &VehicleController::rollingResistance)
      .Field("maxSteerAngle", &VehicleController::maxSteerAngle)
      .Field("steerAngleAtTopSpeed", &VehicleController::steerAngleAtTopSpeed)
      .Field("steerSpeed", &VehicleController::steerSpeed)
      .Field("secondsTo50Kmh", &VehicleController::secondsTo50Kmh)
      .Field("chassis", &VehicleController::chassis)
      .Field("lowBeamHeadlights", &VehicleController::lowBeamHeadlights)
      .Field("engineSound", &VehicleController::engineSound)
      .Field("minEnginePitch", &VehicleController::minEnginePitch)
      .Field("maxEnginePitch", &VehicleController::maxEnginePitch)
      .Field("bodyColour", &VehicleController::bodyColour);
}

VehicleController::VehicleController() = default;
// Defined here, where the types held by the unique pointers are complete, as deleting them
// requires.
VehicleController::~VehicleController() = default;

Node& VehicleController::ChassisNode() const {
  Node* c = chassis.Get();
  return c ? *c : GetNode();
}

void VehicleController::SetEngineRunning(bool on) {
  engineRunning_ = on;
  // Play and Stop replace any pause, so the held state is cleared; EveryFrame holds the sound
  // again if time is still frozen.
  engineHeld_ = false;
  AudioSourceComponent* sound = engineSound.Get();
  if (!sound) return;
  if (on && !sound->IsPlaying()) {
    sound->SetLoop(true);
    sound->Play();
  } else if (!on) {
    sound->Stop();
  }
}

void VehicleController::SetLowBeam(bool on) {
  // Remembered so that Enabled can apply the same state to the lamp nodes again.
  lowBeam_ = on;
  for (const Handle<Node>& light : lowBeamHeadlights)
    if (Node* n = light.Get()) n->SetActive(on);
}

void VehicleController::SetBodyColour(glm::vec4 colour) {
  bodyColour = colour;
  if (onBodyColour) onBodyColour(colour);
}

float VehicleController::SpeedKmh() const {
  RigidBody* b = body_.Get();
  // The whole velocity counts, sideways and vertical too: 10 m/s reads as 36 km/h.
  return b ? glm::length(b->Velocity()) * 3.6f : 0.0f;
}

// The raycast vehicle is made at the first physics step: when the root is enabled, the wheel
// nodes below it may not be alive yet.
void VehicleController::Enabled() { SetLowBeam(lowBeam_); }

void VehicleController::Disabled() { TearDown(); }

// False means not yet possible; PhysicsStep tries again at the next step, and the flag keeps the
// missing-wheels error to one line.
bool VehicleController::Build() {
  RigidBody* rb = GetNode().Get<RigidBody>();
  if (!rb || !rb->Id()) return false;
  std::vector<WheelCollider*> found = GetNode().FindAllInChildren<WheelCollider>();
  if (found.empty()) {
    if (reportedNoWheels_) return false;
    reportedNoWheels_ = true;
    Log::Error("VehicleController on '" + GetNode().Path() +
               "' has no wheels: put WheelCollider components on nodes below the vehicle's root");
    return false;
  }
  system_ = &PhysicsSystem::Get();
  PhysicsWorld& world = system_->World();
  btRigidBody* chassisBody = world.NativeBody(rb->Id());
  // Bullet puts a resting body to sleep, and a sleeping chassis would not answer the throttle.
  chassisBody->setActivationState(DISABLE_DEACTIVATION);
  raycaster_ = std::make_unique<WheelRaycaster>(world, rb->Id());
  btRaycastVehicle::btVehicleTuning tuning;
  vehicle_ = std::make_unique<btRaycastVehicle>(tuning, chassisBody, raycaster_.get());
  // Right is X, up is Y and forward is Z; the wheel directions below follow from this.
  vehicle_->setCoordinateSystem(0, 1, 2);
  const Node& root = GetNode();
  const glm::quat toBody = glm::inverse(root.Rotation());
  wheels_.clear();
  for (WheelCollider* w : found) {
    // The wheel node marks the hub at rest; Bullet wants the top of the spring, in the chassis's
    // centre-of-mass space.
    glm::vec3 hub = toBody * (w->GetNode().Position() - root.Position()) - rb->centreOfMass;
    // Example: a hub at height 0.3 with a rest length of 0.4 is mounted at 0.7, and the spring
    // reaches down from there.
    glm::vec3 mount = hub + glm::vec3(0.0f, w->suspensionRestLength, 0.0f);
    btWheelInfo& info = vehicle_->addWheel(ToBt(mount), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                           w->suspensionRestLength, w->radius, tuning, w->steer);
    info.m_suspensionStiffness = w->suspensionStiffness;
    info.m_wheelsDampingCompression = w->dampingCompression;
    info.m_wheelsDampingRelaxation = w->dampingRelaxation;
    info.m_frictionSlip = w->friction;
    info.m_rollInfluence = w->rollInfluence;
    // Bullet wants centimetres here: a travel of 0.2 m becomes 20.
    info.m_maxSuspensionTravelCm = w->suspensionTravel * 100.0f;
    // Ten times the vehicle's weight: 1000 kg gives 98100 N. The floor of 1 kg keeps the limit
    // above zero.
    info.m_maxSuspensionForce = std::max(1.0f, rb->mass) * 9.81f * 10.0f;
    // One entry for each `addWheel`, in the same order, so that `wheels_[i]` stays Bullet's wheel
    // i.
    wheels_.push_back(w);
  }
  world.AttachAction(rb->Id(), vehicle_.get());
  body_ = rb;
  builtFor_ = rb->Id();
  return true;
}

// Does no harm when nothing is built. The world must let go of the vehicle before it is deleted,
// and the vehicle goes before the raycaster it points to. The system is compared with the current
// one so that a physics system already gone is not called.
void VehicleController::TearDown() {
  if (vehicle_ && system_ && PhysicsSystem::Find() == system_) system_->World().DetachAction(vehicle_.get());
  vehicle_.reset();
  raycaster_.reset();
  builtFor_ = {};
  system_ = nullptr;
}

void VehicleController::PhysicsStep() {
  RigidBody* rb = body_.Get();
  // A body that is gone or has a new id makes the old Bullet vehicle useless; the next line
  // rebuilds it in the same step if it can.
  if (vehicle_ && (!rb || rb->Id() != builtFor_)) TearDown();
  if (!vehicle_ && !Build()) return;
  // Later choices win: the player's input replaces the driver's, and a vehicle that is not
  // controllable gets neutral input whoever drives.
  DrivingInput in = driverInput_;
  VehicleManager* manager = VehicleManager::Find();
  if (manager && manager->PlayerVehicle() == this) in = manager->ReadPlayerInput();
  if (!controllable_) in = DrivingInput{};
  Drive(in, system_->World().FixedStep());
}

void VehicleController::ReadWheelContacts() {
  for (int i = 0; i < vehicle_->getNumWheels(); ++i)
    if (WheelCollider* w = wheels_[i].Get()) w->grounded_ = vehicle_->getWheelInfo(i).m_raycastInfo.m_isInContact;
}

void VehicleController::Drive(const DrivingInput& raw, float dt) {
  DrivingInput in = raw;
  in.throttle = std::clamp(in.throttle, 0.0f, 1.0f);
  in.brake = std::clamp(in.brake, 0.0f, 1.0f);
  in.steer = std::clamp(in.steer, -1.0f, 1.0f);
  RigidBody& rb = *body_.Get();
  if (!wheels_.empty()) {
    // Set anew at each step, so a changed layer takes effect; the first wheel's layer stands for
    // all the rays.
    if (WheelCollider* first = wheels_[0].Get())
      raycaster_->SetMask(system_->World().Layers().CollisionMask(first->GetNode().Layer()));
  }
  const glm::vec3 velocity = rb.Velocity();
  const float forwardSpeed = glm::dot(velocity, GetNode().Forward());
  const float speedKmh = glm::length(velocity) * 3.6f;

  // Steering: the reachable angle falls linearly from standstill to top speed.
  float t = topSpeed > 0.0f ? std::clamp(speedKmh / topSpeed, 0.0f, 1.0f) : 0.0f;
  // Example: 35 degrees at rest and 10 at a top speed of 200 km/h leave 22.5 at 100.
  float limit = maxSteerAngle + (steerAngleAtTopSpeed - maxSteerAngle) * t;
  // The most the wheels may turn in one step: 120 degrees a second at 60 steps a second is 2
  // degrees.
  float turn = steerSpeed * dt;
  steerAngle_ += std::clamp(in.steer * limit - steerAngle_, -turn, turn);

  // Brake pedal at a standstill (or while already rolling back) means reverse.
  const bool reversing = in.brake > 0.05f && in.throttle < 0.05f && forwardSpeed < 0.5f;
  if (reversing) gear_ = -1;
  else if (gear_ < 1) gear_ = 1;
  // Gear 1 is entry 0 of the list; an empty list counts as a ratio of 1.
  const float ratio =
      gear_ < 0 ? reverseRatio : gearRatios.empty() ? 1.0f : gearRatios[std::min<size_t>(gear_ - 1, gearRatios.size() - 1)];
  float drivenRadius = 0.0f;
  int driven = 0;
  for (const Handle<WheelCollider>& h : wheels_)
    if (WheelCollider* w = h.Get(); w && w->drive) {
      drivenRadius += w->radius;
      ++driven;
    }
  // The fallback radius keeps the division below valid when no wheel is driven.
  drivenRadius = driven > 0 ? drivenRadius / driven : 0.35f;
  // Example: 10 m/s on a radius of 0.35 m is about 273 turns a minute; a ratio of 3 and a final
  // drive of 4 make that about 3274 rpm at the engine.
  const float wheelRpm = std::abs(forwardSpeed) / (2.0f * 3.14159265f * drivenRadius) * 60.0f;
  rpm_ = engineRunning_ ? std::max(idleRpm, wheelRpm * ratio * finalDrive) : 0.0f;
  // At most one gear a step. This step's torque still uses the ratio read above, and the new gear
  // counts from the next step.
  if (gear_ > 0) {
    if (rpm_ > shiftUpRpm && gear_ < static_cast<int>(gearRatios.size())) ++gear_;
    else if (rpm_ < shiftDownRpm && gear_ > 1) --gear_;
  }

  float pedal = engineRunning_ ? (reversing ? in.brake : in.throttle) : 0.0f;
  // Top speed does not limit reverse; there only the rpm limit cuts the pedal.
  if (rpm_ >= maxRpm || (!reversing && speedKmh >= topSpeed)) pedal = 0.0f;
  const float wheelTorque = pedal * engineTorque * ratio * finalDrive * (gear_ < 0 ? -1.0f : 1.0f);
  // In reverse the brake pedal is the throttle, so it must not brake as well.
  const float brake = reversing ? 0.0f : in.brake;

  for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
    WheelCollider* w = wheels_[i].Get();
    if (!w) continue;
    // Torque over radius gives a force: 1500 Nm on a 0.3 m wheel is 5000 N.
    float braking = brake * brakeTorque / w->radius;
    const bool handbraked = in.handbrake && w->handbrake;
    if (handbraked) braking += handbrakeTorque / w->radius;
    // Locked rear wheels that lose grip let the tail swing out: the handbrake turn.
    vehicle_->getWheelInfo(i).m_frictionSlip = w->friction * (handbraked ? std::clamp(handbrakeGrip, 0.0f, 1.0f) : 1.0f);
    // The torque is shared equally: 2400 Nm over two driven wheels of 0.3 m is 4000 N each. Any
    // braking on a wheel takes away its drive, while the others keep theirs.
    float force = w->drive && driven > 0 && braking == 0.0f ? wheelTorque / driven / w->radius : 0.0f;
    // A coasting wheel gets this small brake instead; it is used as a force, without dividing by
    // the radius.
    if (force == 0.0f && braking == 0.0f) braking = rollingResistance;
    // Bullet takes the brake as the most impulse per step, and ignores it on a wheel under drive.
    vehicle_->applyEngineForce(force, i);
    vehicle_->setBrake(force != 0.0f ? 0.0f : braking * dt, i);
    vehicle_->setSteeringValue(w->steer ? glm::radians(steerAngle_) : 0.0f, i);
  }
  applied_ = in;
  if (!engineRunning_) applied_.throttle = 0.0f;
}

void VehicleController::PlaceVisual(Node& visual, const Pose& pose) {
  const Node* parent = visual.Parent();
  // A wheel hangs off the vehicle unscaled: into such a parent's frame is a turn and a shift back,
  // with no general matrix inverse; a scaled one goes the general way.
  if (!parent || parent->LossyScale() != glm::vec3(1.0f)) return visual.SetPose(pose.position, pose.rotation);
  // The offset from the parent is turned back by the parent's rotation, which gives the local
  // position.
  const glm::quat back = glm::inverse(parent->Rotation());
  visual.SetLocalPosition(back * (pose.position - parent->Position()));
  visual.SetLocalRotation(glm::normalize(back * pose.rotation));
}

void VehicleController::EveryFrame() {
  if (vehicle_) {
    ReadWheelContacts();
    // The wheels' meshes are placed for the eye alone (nothing reads them): a run nobody watches skips it.
    const int shown = Engine::Current().Unseen() ? 0 : vehicle_->getNumWheels();
    for (int i = 0; i < shown; ++i) {
      WheelCollider* w = wheels_[i].Get();
      Node* visual = w ? w->visual.Get() : nullptr;
      if (!visual) continue;
      // Placing the wheel clears Bullet's contact flag until the next step; keep it for Grounded.
      btWheelInfo& info = vehicle_->getWheelInfo(i);
      const bool contact = info.m_raycastInfo.m_isInContact;
      // The second argument asks for the interpolated chassis pose, so the wheels move smoothly
      // between physics steps.
      vehicle_->updateWheelTransform(i, true);
      info.m_raycastInfo.m_isInContact = contact;
      PlaceVisual(*visual, ToPose(vehicle_->getWheelTransformWS(i)));
    }
  }
  if (AudioSourceComponent* sound = engineSound.Get(); sound && engineRunning_) {
    // A frozen vehicle (time scale 0: a pause menu) does not hum on; it picks up where it was.
    if (const bool frozen = Time::Scale() == 0.0f; frozen != engineHeld_) {
      engineHeld_ = frozen;
      frozen ? sound->Pause() : sound->UnPause();
    }
    // At least 1, so equal idle and maximum rpm do not divide by zero. Example: idle 800, maximum
    // 6800 and 3800 rpm give 0.5, halfway between the two pitches.
    float span = std::max(1.0f, maxRpm - idleRpm);
    float revs = std::clamp((rpm_ - idleRpm) / span, 0.0f, 1.0f);
    sound->SetPitch(minEnginePitch + (maxEnginePitch - minEnginePitch) * revs);
  }
}

}  // namespace rr
