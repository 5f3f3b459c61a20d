#pragma once
// The game's advertising controller. It lives on a node kept across scene loads (put the template
// "AdsController" in the boot scene, and in no other scene: a second controller is not guarded
// against), initialises advertising on its first frame, requests a rewarded and an interstitial
// advert after every scene load and shows the interstitial after a load of build index 1 or more
// when it is loaded at once. A failed load moves on through the authored id list; the rewarded
// index goes back to the first id as soon as a rewarded advert loads, the interstitial index only
// when an interstitial opens. The rewarded advert is shown by an authored button
// (AdsRewardedButton); the controller grants nothing for it.
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/Ads.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/TypeBuilder.h"

namespace rr {

class Scene;

/// The persistent ad controller.
class AdsScript : public Component {
  RR_TYPE(AdsScript)
 public:
  std::vector<std::string> interstitialAdUnitIds;  ///< interstitial ids, in the order they are tried
  std::vector<std::string> rewardedAdUnitIds;      ///< rewarded ids, in the order they are tried
  int rewardedType = 0;       ///< kind passed by the last ShowRewardedVideo; stored only
  int rewardedAdIndex = 0;    ///< position in rewardedAdUnitIds of the next rewarded request
  int interstitialIndex = 0;  ///< position in interstitialAdUnitIds of the next interstitial request

  /// The controller of this run, or null.
  static AdsScript* Instance();

  /// Requests a rewarded advert for the id at rewardedAdIndex.
  void LoadRewardedAd();
  /// Requests an interstitial advert for the id at interstitialIndex.
  void LoadInterstitial();
  /// Shows the interstitial if it is loaded.
  void ShowInterstitial();
  /// Stores the kind, then RequestRewarded (for authored buttons).
  void ShowRewardedVideo(int type);
  /// Shows the rewarded advert if it is loaded.
  void RequestRewarded();
  /// True while a rewarded advert is loaded (the button greys out otherwise).
  bool RewardedAdLoaded() const;

  // Notification handlers.
  void HandleOnAdLoaded();
  void HandleOnAdFailedToLoad(const AdError& error);
  void HandleOnAdOpened();
  void HandleOnAdClosed();
  void HandleRewardedAdLoaded();
  void HandleRewardedAdFailedToLoad(const AdError& error);
  void HandleRewardedAdOpening();
  void HandleRewardedAdFailedToShow(const AdError& error);
  void HandleRewardedAdClosed();
  void HandleUserEarnedReward(const AdReward& reward);

  void Created() override;
  void FirstFrame() override;
  void Destroyed() override;

 private:
  void SceneLoaded(Scene& scene);
  // The id at `index` of `ids`; false (with an error line) when there is none to use.
  bool IdAt(const std::vector<std::string>& ids, int& index, const char* listName, std::string& id) const;

  std::shared_ptr<InterstitialAd> interstitial;
  std::shared_ptr<RewardedAd> rewardedAd;
  ScopedConnection<Scene&> sceneLoaded;
};

}  // namespace rr
