#pragma once
// One kind of mounted weapon of a vehicle: its price, wear capacity and hit strength, and the
// mount points where its copies sit. The copies share the record's wear: every hit of any copy
// adds to it, and all copies vanish together once it is used up.
#include <string>
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/engine/Node.h"
#include "platform/engine/TypeBuilder.h"

namespace rr {

class TQ_Weapon;

/// A mount point of a weapon record.
struct WeaponLocation {
  RR_RECORD(WeaponLocation)
  Handle<Node> parent;    ///< optional: the node the copy hangs from (default: the chassis)
  Handle<Node> location;  ///< the copy takes its world position, world rotation and local scale
};

/// A weapon record of a vehicle's weapon set.
struct TQ_WeaponData {
  RR_RECORD(TQ_WeaponData)
  using WeaponLocation = rr::WeaponLocation;

  std::string weaponName = "Weapon";    ///< shown in the garage; part of its preference keys
  bool weaponEnabled = false;           ///< owned on this vehicle (mirrors the ownership key)
  int weaponPrice = 1000;               ///< coins to buy it; also the price of a full repair
  float weaponMaxHP = 100.0f;           ///< wear capacity
  float weaponDamaged = 0.0f;           ///< accumulated wear; stored
  float durability = 10.0f;             ///< each hit adds 10 / durability wear
  float damage = 10.0f;                 ///< damage one hit deals to an enemy
  bool damageOnMove = true;             ///< hurts only while the vehicle moves at 10 km/h or more
  Handle<TQ_Weapon> weaponTemplate;     ///< the weapon's template
  std::vector<WeaponLocation> weaponLocation;     ///< mount points
  std::vector<Handle<TQ_Weapon>> spawnedWeapons;  ///< copies made for the mount points (not authored)

  /// Coins a full repair costs now: the price times the worn share (0..1), rounded down.
  int RepairCost() const;
  /// Repairs the weapon if the player can afford RepairCost (coins go, wear returns to 0);
  /// otherwise nothing changes.
  void Repair();
};

}  // namespace rr
