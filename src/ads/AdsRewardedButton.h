#pragma once
// The button that offers the rewarded advert ("Watch an advert to support us"): pressing it asks
// the run's ad controller to show its rewarded advert, and it greys out while no rewarded advert
// is loaded, so a press always does what it says. It promises and grants nothing: the controller
// gives no reward.
#include "platform/engine/Component.h"
#include "platform/engine/TypeBuilder.h"

namespace rr {

/// Offers the rewarded advert.
class AdsRewardedButton : public Component {
  RR_TYPE(AdsRewardedButton)
 public:
  int rewardedType = 0;  ///< passed to ShowRewardedVideo

  /// The button's operation: shows the rewarded advert if one is loaded.
  void Watch();

  void EveryFrame() override;
};

}  // namespace rr
