#pragma once
// The selectable vehicles in garage order; "SelectedPlayerVehicleIndex" indexes this list.
#include <vector>

#include "platform/engine/Asset.h"
#include "platform/engine/Handle.h"
#include "platform/engine/TypeBuilder.h"

namespace rr {

class TQ_PlayerManager;

/// The vehicle list (data asset "TQ_PlayerVehicles").
class TQ_PlayerVehicles : public Asset {
  RR_TYPE(TQ_PlayerVehicles)
 public:
  static constexpr const char* kResourceName = "TQ_PlayerVehicles";

  /// One vehicle of the garage.
  struct SelectablePlayerVehicles {
    RR_RECORD(SelectablePlayerVehicles)
    Handle<TQ_PlayerManager> vehicle;  ///< TQ_PlayerManager on the root of the vehicle template
    int price = 0;                     ///< coins; below 1 the vehicle is owned from the start
    bool unlocked = false;             ///< owned from the start
  };

  std::vector<SelectablePlayerVehicles> playerVehicles;  ///< in garage order

  /// The vehicle list, loaded on first use; null while it is missing or of another class.
  static TQ_PlayerVehicles* Instance();
};

}  // namespace rr
