/*
 * Registers the weapon record and its mount point with the type builder, and prices and performs a
 * repair. RepairCost derives the coins from the record's wear, and Repair charges that amount
 * through TQ_API before it clears the wear.
 */
#include "vehicle/TQ_WeaponData.h"

#include <algorithm>
#include <cmath>

#include "core/TQ_API.h"
#include "platform/engine/FieldTraits.h"
#include "vehicle/TQ_Weapon.h"

namespace rr {

void WeaponLocation::Describe(TypeBuilder<WeaponLocation>& t) {
  t.Field("parent", &WeaponLocation::parent).Field("location", &WeaponLocation::location);
}
RR_REGISTER(WeaponLocation)

void TQ_WeaponData::Describe(TypeBuilder<TQ_WeaponData>& t) {
  t.Field("weaponName", &TQ_WeaponData::weaponName)
      .Field("weaponEnabled", &TQ_WeaponData::weaponEnabled)
      .Field("weaponPrice", &TQ_WeaponData::weaponPrice)
      .Field("weaponMaxHP", &TQ_WeaponData::weaponMaxHP)
      .Field("weaponDamaged", &TQ_WeaponData::weaponDamaged)
      .Field("durability", &TQ_WeaponData::durability)
      .Field("damage", &TQ_WeaponData::damage)
      .Field("damageOnMove", &TQ_WeaponData::damageOnMove)
      .Field("weaponTemplate", &TQ_WeaponData::weaponTemplate)
      .Field("weaponLocation", &TQ_WeaponData::weaponLocation)
      .Field("spawnedWeapons", &TQ_WeaponData::spawnedWeapons);
}
RR_REGISTER(TQ_WeaponData)

int TQ_WeaponData::RepairCost() const {
  // A record authored with no capacity is worn out by any wear: it costs the full price then.
  float worn = weaponMaxHP > 0.0f ? weaponDamaged / weaponMaxHP : (weaponDamaged > 0.0f ? 1.0f : 0.0f);
  // The clamp matters because wear can pass the capacity: at a price of 999, wear 50 of 100 gives
  // 499.5, so 499 coins, and wear 120 still costs 999.
  return static_cast<int>(std::floor(static_cast<float>(weaponPrice) * std::clamp(worn, 0.0f, 1.0f)));
}

void TQ_WeaponData::Repair() {
  int cost = RepairCost();
  if (cost > TQ_API::GetCurrency()) return;
  TQ_API::ConsumeCurrency(cost);
  // Only the record changes here; hidden copies stay hidden until TQ_Weapons::CheckWeapons runs.
  weaponDamaged = 0.0f;
}

}  // namespace rr
