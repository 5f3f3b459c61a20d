/*
 * Drives a spawned vehicle by the clock instead of by a player. FirstFrame spawns it and hands the
 * vehicle manager an input callback, and EveryFrame logs its speed. Both work from the start time
 * taken at the spawn, so the input phases and the log lines share one time base.
 */
#include "demo/VehicleDemoDriver.h"

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/vehicles/VehicleController.h"
#include "platform/vehicles/VehicleManager.h"

#include <cstdio>

namespace rr {

RR_REGISTER(VehicleDemoDriver)

void VehicleDemoDriver::Describe(TypeBuilder<VehicleDemoDriver>& t) {
  t.Field("vehicle", &VehicleDemoDriver::vehicle)
      .Field("throttleSeconds", &VehicleDemoDriver::throttleSeconds)
      .Field("brakeSeconds", &VehicleDemoDriver::brakeSeconds)
      .Field("steer", &VehicleDemoDriver::steer)
      .Field("logInterval", &VehicleDemoDriver::logInterval);
}

void VehicleDemoDriver::FirstFrame() {
  Node* source = vehicle.Get();
  VehicleController* controller = source ? source->Get<VehicleController>() : nullptr;
  if (!controller) {
    Log::Error("VehicleDemoDriver on '" + GetNode().Path() + "': 'vehicle' must name a template with a VehicleController");
    return;
  }
  VehicleManager& manager = VehicleManager::Instance();
  spawned_ = manager.Spawn(*controller, GetNode().Position(), GetNode().Rotation(), true, true, true);
  started_ = Time::Now();
  nextLog_ = started_;
  // The callback is held by the manager, so it captures a handle instead of this; once the driver
  // is gone, it returns default input.
  Handle<VehicleDemoDriver> self = this;
  manager.SetPlayerInputSource([self] {
    DrivingInput in;
    VehicleDemoDriver* d = self.Get();
    if (!d) return in;
    // The phase follows from elapsed time alone. With the defaults, throttle runs from 0 to 6
    // seconds, brake from 6 to 10, and after that the input stays at its defaults.
    double t = Time::Now() - d->started_;
    if (t < d->throttleSeconds) {
      in.throttle = 1.0f;
      in.steer = d->steer;
    } else if (t < d->throttleSeconds + d->brakeSeconds) {
      in.brake = 1.0f;
    }
    return in;
  });
}

void VehicleDemoDriver::EveryFrame() {
  VehicleController* v = spawned_.Get();
  if (!v || Time::Now() + 1e-9 < nextLog_) return;
  // Advances from the planned time, not the current one, so late frames do not make the schedule
  // drift.
  nextLog_ += logInterval;
  char line[96];
  std::snprintf(line, sizeof line, "Vehicle speed: %.1f km/h", v->SpeedKmh());
  Log::Info(line);
}

}  // namespace rr
