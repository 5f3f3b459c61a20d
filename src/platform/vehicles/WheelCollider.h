#pragma once
// One wheel of a vehicle: a node under the vehicle's root at the wheel's suspension mount (its
// hub at rest), with the suspension, grip and role of the wheel. The vehicle controller casts the
// wheel's ray from here; its layer (the node's) chooses what the wheel rolls on. The optional
// `visual` node follows the simulated wheel (spin, steering, suspension travel).
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/TypeBuilder.h"

namespace rr {

/// A simulated wheel.
class WheelCollider : public Component {
  RR_TYPE(WheelCollider)
 public:
  float radius = 0.35f;                ///< wheel radius
  float suspensionRestLength = 0.3f;   ///< spring length at rest, from the mount down to the hub
  float suspensionTravel = 0.25f;      ///< how far the spring may compress from rest
  float suspensionStiffness = 30.0f;   ///< spring rate per kg of vehicle mass (N/m per kg)
  float dampingCompression = 2.5f;     ///< damping while compressing, per kg
  float dampingRelaxation = 3.0f;      ///< damping while extending, per kg
  float friction = 2.5f;               ///< grip: most sideways/forward force per newton of load
  float rollInfluence = 0.1f;          ///< 0 = no body roll from cornering forces, 1 = full
  bool steer = false;                  ///< turned by the steering
  bool drive = false;                  ///< driven by the engine
  bool handbrake = false;              ///< held by the handbrake
  Handle<Node> visual;                 ///< node that shows the wheel, moved to follow it

  /// Whether the wheel touched ground at the last physics step.
  bool Grounded() const { return grounded_; }

 private:
  friend class VehicleController;
  bool grounded_ = false;
};

}  // namespace rr
