#pragma once
// The weapon set on a vehicle's root node. When created it makes one hidden copy of each weapon
// per mount point; each time it is enabled it loads the stored wear, on its first frame it shows
// the owned weapons that are not worn out, and each time it is disabled it stores the wear.
//
// Preference keys, per vehicle and weapon record: ownership "<vehicle node>_<weaponName>" (an int
// whose presence alone counts) and wear "<vehicle node>_<weaponName>_Damage" (a float).
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/TypeBuilder.h"
#include "vehicle/TQ_WeaponData.h"

namespace rr {

class TQ_Weapon;

/// A vehicle's weapon set.
class TQ_Weapons : public Component {
  RR_TYPE(TQ_Weapons)
 public:
  /// The child that holds a vehicle's mount points (made by Reset).
  static constexpr const char* kLocationsNodeName = "Weapon Locations";

  std::vector<TQ_WeaponData> weapons;  ///< the weapon records, authored

  /// The ownership key of a weapon name on this vehicle.
  std::string OwnershipKey(const std::string& weaponName) const;
  /// The wear key of a weapon name on this vehicle.
  std::string WearKey(const std::string& weaponName) const;

  /// Makes the hidden copies of every record at its mount points.
  void Spawn();
  /// Shows the copies of owned weapons that are not worn out; hides the rest.
  void CheckWeapons();
  /// Removes the ownership of the named weapon (its wear stays stored) and hides its copies.
  void DetachWeapon(std::string weaponName);
  /// Adds wear to the record of a copy; at capacity all its copies vanish at once.
  void Damage(TQ_Weapon* weapon, float amount);
  /// Reads every record's stored wear (0 when absent); worn-out records' copies are hidden.
  void LoadStats();
  /// Stores every record's wear.
  void SaveStats();
  /// Authoring aid: makes the "Weapon Locations" child if there is none.
  void Reset();

  void Created() override;
  void Enabled() override;
  void FirstFrame() override;
  void Disabled() override;

 private:
  static void ShowCopies(TQ_WeaponData& record, bool shown);
};

}  // namespace rr
