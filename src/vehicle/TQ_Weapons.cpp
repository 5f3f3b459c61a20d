/*
 * Builds the weapon copies of a vehicle and keeps their visibility in step with ownership and
 * wear. Spawn gives each copy the record's ownership key as its weaponName, and Damage uses that
 * key to lead a hit back to the shared record. Preferences carry ownership and wear from one run
 * to the next, while the records hold the working values. Spawn has to come before LoadStats and
 * CheckWeapons, because both act on the copies listed in spawnedWeapons.
 */
#include "vehicle/TQ_Weapons.h"

#include "platform/engine/Engine.h"
#include "platform/engine/FieldTraits.h"
#include "platform/engine/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/vehicles/VehicleController.h"
#include "vehicle/TQ_Weapon.h"

namespace rr {

void TQ_Weapons::Describe(TypeBuilder<TQ_Weapons>& t) {
  t.Field("weapons", &TQ_Weapons::weapons)
      .Operation("Spawn", &TQ_Weapons::Spawn)
      .Operation("CheckWeapons", &TQ_Weapons::CheckWeapons)
      .Operation("DetachWeapon", &TQ_Weapons::DetachWeapon)
      .Operation("LoadStats", &TQ_Weapons::LoadStats)
      .Operation("SaveStats", &TQ_Weapons::SaveStats)
      .Operation("Reset", &TQ_Weapons::Reset);
}
RR_REGISTER(TQ_Weapons)

std::string TQ_Weapons::OwnershipKey(const std::string& weaponName) const {
  // A node "Truck" with a weapon "Saw" gives "Truck_Saw". Renaming either one leads to different
  // keys, so the stored ownership and wear no longer apply.
  return GetNode().Name() + "_" + weaponName;
}

std::string TQ_Weapons::WearKey(const std::string& weaponName) const { return OwnershipKey(weaponName) + "_Damage"; }

void TQ_Weapons::Created() { Spawn(); }
void TQ_Weapons::Enabled() { LoadStats(); }
void TQ_Weapons::FirstFrame() { CheckWeapons(); }
void TQ_Weapons::Disabled() { SaveStats(); }

void TQ_Weapons::ShowCopies(TQ_WeaponData& record, bool shown) {
  for (Handle<TQ_Weapon>& copy : record.spawnedWeapons)
    if (TQ_Weapon* weapon = copy.Get()) weapon->GetNode().SetActive(shown);
}

void TQ_Weapons::Spawn() {
  Engine& engine = Engine::Current();
  for (TQ_WeaponData& record : weapons) {
    for (size_t i = 0; i < record.weaponLocation.size(); ++i) {
      const WeaponLocation& point = record.weaponLocation[i];
      Node* location = point.location.Get();
      TQ_Weapon* weaponTemplate = record.weaponTemplate.Get();
      if (!location || !weaponTemplate) {
        Log::Error("TQ_Weapons on '" + GetNode().Name() + "': weapon '" + record.weaponName + "' mount point " +
                   std::to_string(i) + " has no " + (location ? "weaponTemplate" : "location") +
                   ": set it to " + (location ? "a template whose root carries TQ_Weapon." : "a node of the vehicle."));
        // Only this mount point is left out; the record's other points still get their copies.
        continue;
      }
      Node* mount = point.parent.Get();
      if (!mount) {
        VehicleController* controller = GetNode().FindInParents<VehicleController>();
        if (!controller) {
          Log::Error("TQ_Weapons on '" + GetNode().Name() + "': weapon '" + record.weaponName +
                     "' has a mount point without parent and no VehicleController to take the chassis from: "
                     "set the mount point's \"parent\".");
          continue;
        }
        mount = &controller->ChassisNode();
      }
      Node& copy = engine.Instantiate(weaponTemplate->GetNode(), Pose{location->Position(), location->Rotation()}, mount);
      // The Pose above is given only position and rotation, so the scale is set separately.
      copy.SetLocalScale(location->LocalScale());
      TQ_Weapon* weapon = copy.Get<TQ_Weapon>();
      weapon->weaponName = OwnershipKey(record.weaponName);
      weapon->durability = record.durability;
      weapon->attack = record.damage;
      weapon->attackOnMove = record.damageOnMove;
      record.weaponEnabled = Prefs::HasKey(weapon->weaponName);
      // The copy stays hidden until CheckWeapons, which runs on the first frame, after the stored
      // wear is loaded.
      copy.SetActive(false);
      record.spawnedWeapons.push_back(weapon);
    }
  }
}

void TQ_Weapons::LoadStats() {
  for (TQ_WeaponData& record : weapons) {
    record.weaponDamaged = Prefs::GetFloat(WearKey(record.weaponName), 0.0f);
    if (record.weaponDamaged > record.weaponMaxHP) ShowCopies(record, false);
  }
}

void TQ_Weapons::CheckWeapons() {
  for (TQ_WeaponData& record : weapons) {
    record.weaponEnabled = Prefs::HasKey(OwnershipKey(record.weaponName));
    // Wear equal to the capacity counts as worn out, so 100 of 100 hides the copies even when the
    // weapon is owned.
    ShowCopies(record, record.weaponEnabled && record.weaponDamaged < record.weaponMaxHP);
  }
}

void TQ_Weapons::SaveStats() {
  for (const TQ_WeaponData& record : weapons) Prefs::SetFloat(WearKey(record.weaponName), record.weaponDamaged);
}

void TQ_Weapons::DetachWeapon(std::string weaponName) {
  // The key must go first, since CheckWeapons reads ownership from the preferences again.
  Prefs::DeleteKey(OwnershipKey(weaponName));
  CheckWeapons();
}

void TQ_Weapons::Damage(TQ_Weapon* weapon, float amount) {
  if (!weapon) return;
  for (TQ_WeaponData& record : weapons) {
    if (OwnershipKey(record.weaponName) != weapon->weaponName) continue;
    // Wear is not capped: 99.5 plus 1 leaves 100.5, which hides the copies at a capacity of 100.
    // The loop goes on after a match, so records with the same name all wear.
    record.weaponDamaged += amount;
    if (record.weaponDamaged >= record.weaponMaxHP) ShowCopies(record, false);
  }
}

void TQ_Weapons::Reset() {
  Node& node = GetNode();
  // An existing child is kept with everything under it.
  for (size_t i = 0; i < node.ChildCount(); ++i)
    if (node.Child(i).Name() == kLocationsNodeName) return;
  Node& locations = Engine::Current().CreateNode(kLocationsNodeName, &node);
  locations.SetLocalPosition(glm::vec3(0.0f));
  locations.SetRotation(node.Rotation());
}

}  // namespace rr
