#pragma once
// A rewarded advert: a full-screen promotion with a count-down; watched to the end it raises
// user earned reward (before closed). What the game does with the reward is its own business.
#include <memory>

#include "platform/ads/FullScreenAd.h"

namespace rr {

/// A full-screen advert the player chooses to watch.
class RewardedAd : public FullScreenAd {
 public:
  /// A new advert object for one rewarded ad unit.
  static std::shared_ptr<RewardedAd> Make(std::string adUnitId) {
    return std::shared_ptr<RewardedAd>(new RewardedAd(std::move(adUnitId)));
  }
  /// Raised once the count-down ran out, before closed.
  Event<const AdReward&>& OnUserEarnedReward() { return earnedReward; }

 private:
  explicit RewardedAd(std::string adUnitId) : FullScreenAd(AdKind::Rewarded, std::move(adUnitId)) {}
};

}  // namespace rr
