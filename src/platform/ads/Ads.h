#pragma once
// The game's entry to advertising: initialise once, then make InterstitialAd and RewardedAd
// objects for ad-unit ids (platform/ads/InterstitialAd.h, RewardedAd.h) and load them with an
// AdRequest. Everything is served by the house network (AdNetwork.h) and never needs a network
// connection.
#include <functional>

#include "platform/ads/AdTypes.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/ads/RewardedAd.h"

namespace rr {

/// Advertising start-up.
class Ads {
 public:
  /// Brings advertising up; `done` is called with the status at the next notification step.
  static void Initialise(std::function<void(const AdInitStatus&)> done);
};

}  // namespace rr
