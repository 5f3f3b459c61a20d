#pragma once
// An interstitial advert: a full-screen promotion the player closes once its close button shows.
#include <memory>

#include "platform/ads/FullScreenAd.h"

namespace rr {

/// A full-screen advert shown between scenes.
class InterstitialAd : public FullScreenAd {
 public:
  /// A new advert object for one interstitial ad unit.
  static std::shared_ptr<InterstitialAd> Make(std::string adUnitId) {
    return std::shared_ptr<InterstitialAd>(new InterstitialAd(std::move(adUnitId)));
  }

 private:
  explicit InterstitialAd(std::string adUnitId) : FullScreenAd(AdKind::Interstitial, std::move(adUnitId)) {}
};

}  // namespace rr
