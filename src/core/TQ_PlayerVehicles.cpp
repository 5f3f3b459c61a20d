/*
 * Describes the garage's vehicle list and its entries to the type system and hands out one shared
 * list through the asset cache. Callers must be ready for null and check their index against the
 * list's size.
 */
#include "core/TQ_PlayerVehicles.h"

#include "core/DataAssetInstance.h"
#include "platform/engine/FieldTraits.h"
#include "vehicle/TQ_PlayerManager.h"

namespace rr {

using SelectablePlayerVehicles = TQ_PlayerVehicles::SelectablePlayerVehicles;

void SelectablePlayerVehicles::Describe(TypeBuilder<SelectablePlayerVehicles>& t) {
  t.Field("vehicle", &SelectablePlayerVehicles::vehicle)
      .Field("price", &SelectablePlayerVehicles::price)
      .Field("unlocked", &SelectablePlayerVehicles::unlocked);
}
// Registered in its own right because the list's playerVehicles field is made of these records.
RR_REGISTER(SelectablePlayerVehicles)

void TQ_PlayerVehicles::Describe(TypeBuilder<TQ_PlayerVehicles>& t) {
  t.Field("playerVehicles", &TQ_PlayerVehicles::playerVehicles);
}
RR_REGISTER(TQ_PlayerVehicles)

TQ_PlayerVehicles* TQ_PlayerVehicles::Instance() {
  return DataAssetInstance<TQ_PlayerVehicles>::Get(kResourceName);
}

}  // namespace rr
