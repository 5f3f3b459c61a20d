#pragma once
// The one place a thrown object reaches the player's vehicle. needs: TQ_PlayerManager (vehicle/):
// once it is on main, HurtPlayerVehicle finds it on the struck node or above and calls
// ChangeHP(-damage); until then the installed finder answers (none: nothing is a vehicle).
#include <functional>

namespace rr {

class Node;

/// Takes damage off the health of the player vehicle the struck node belongs to; false when the
/// node is no part of a vehicle.
bool HurtPlayerVehicle(Node& struck, float damage);

/// Replaces how a struck node is matched to a vehicle and hurt (empty: nothing is a vehicle).
void SetPlayerVehicleFinder(std::function<bool(Node& struck, float damage)> finder);

}  // namespace rr
