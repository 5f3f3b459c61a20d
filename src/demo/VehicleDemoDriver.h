#pragma once
// A scripted driver for headless demo runs and smoke tests: on its first frame it spawns a
// vehicle from a template at its node as the player's vehicle (drivable, engine on), feeds the
// package full throttle, then full brake, and logs the speed at a fixed interval
// ("Vehicle speed: 42.0 km/h").
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/TypeBuilder.h"

namespace rr {

class VehicleController;

/// Scripted demo driver.
class VehicleDemoDriver : public Component {
  RR_TYPE(VehicleDemoDriver)
 public:
  Handle<Node> vehicle;          ///< template whose root carries a VehicleController
  float throttleSeconds = 6.0f;  ///< full throttle from the first frame this long
  float brakeSeconds = 4.0f;     ///< then full brake this long; then nothing
  float steer = 0.0f;            ///< steering held while throttling (-1..1)
  float logInterval = 1.0f;      ///< seconds of game time between speed lines

  void FirstFrame() override;
  void EveryFrame() override;

 private:
  Handle<VehicleController> spawned_;
  double started_ = 0.0;
  double nextLog_ = 0.0;
};

}  // namespace rr
