#pragma once
// `--autopilot`: presses start (through AutoStart) and drives the player's vehicle at the nearest
// living zombie, so that a headless run plays a whole wave. It feeds the vehicle package's player
// input in place of the keyboard, controller and touch controls.
#include "platform/engine/Engine.h"
#include "platform/engine/Handle.h"
#include "platform/input/DrivingControls.h"
#include "demo/AutopilotBrain.h"

namespace rr {

class VehicleManager;

/// The engine system behind `--autopilot`.
class Autopilot : public EngineSystem {
 public:
  /// Adds the system (and AutoStart) to the engine once; later calls return the same one.
  static Autopilot& Install(Engine& engine);
  void BeginFrame() override;

 private:
  AutopilotBrain brain;
  AutopilotView view_;  // this frame's, kept for its storage
  DrivingInput current;
  Handle<VehicleManager> feeding;  // the manager whose player input comes from here
};

}  // namespace rr
