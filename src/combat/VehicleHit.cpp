/*
 * Keeps one replaceable callback in a function-local static and forwards hits to it, answering
 * false while none is installed.
 */
#include "combat/VehicleHit.h"

#include <utility>

namespace rr {
namespace {
std::function<bool(Node&, float)>& Finder() {
  static std::function<bool(Node&, float)> finder;
  return finder;
}
}  // namespace

bool HurtPlayerVehicle(Node& struck, float damage) { return Finder() && Finder()(struck, damage); }

void SetPlayerVehicleFinder(std::function<bool(Node&, float)> finder) { Finder() = std::move(finder); }

}  // namespace rr
