#pragma once
// A full-screen advert object for one ad unit: made for the unit's id, loaded with a request,
// asked whether it is loaded, shown once. Its notifications (loaded, failed to load, opening,
// failed to show, closed; a rewarded one also user earned reward) are raised on the main thread
// at the engine's notification step (frame step 2), never inside the call that caused them, so a
// handler may load a new advert freely. Objects are shared (Make gives one); dropping the last
// owner releases it: notifications still queued for it are dropped, and an advert it had loaded
// but not shown goes back to the network, which serves it at once to the next load of its unit.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/ads/AdTypes.h"
#include "platform/engine/Event.h"

namespace rr {

/// Where an advert object is in its life.
enum class AdState { Idle, Loading, Loaded, Failed, Showing, Closed };

/// What interstitial and rewarded adverts share.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
 public:
  virtual ~FullScreenAd();
  FullScreenAd(const FullScreenAd&) = delete;
  FullScreenAd& operator=(const FullScreenAd&) = delete;

  /// The ad-unit id it was made for.
  const std::string& AdUnitId() const { return adUnitId; }
  /// Interstitial or rewarded.
  AdKind Kind() const { return kind; }
  /// Starts loading (no effect while loading, loaded or showing).
  void Load(const AdRequest& request);
  /// True once loaded and until shown.
  bool IsLoaded() const { return state == AdState::Loaded; }
  /// Shows the loaded advert full screen; failed to show otherwise.
  void Show();
  /// Where it is in its life.
  AdState State() const { return state; }
  /// The creative it loaded ("" before).
  const std::string& Creative() const { return creative; }

  /// Raised when the load has filled.
  Event<>& OnLoaded() { return loaded; }
  /// Raised when the load failed.
  Event<const AdError&>& OnFailedToLoad() { return failedToLoad; }
  /// Raised when the advert has opened full screen.
  Event<>& OnOpening() { return opening; }
  /// Raised when a show did not happen.
  Event<const AdError&>& OnFailedToShow() { return failedToShow; }
  /// Raised when the player closed the advert.
  Event<>& OnClosed() { return closed; }

 protected:
  FullScreenAd(AdKind kind, std::string adUnitId);

 private:
  friend class AdNetwork;
  AdKind kind;
  std::string adUnitId;
  std::uint64_t id = 0;       // the network's key for it
  AdState state = AdState::Idle;
  std::string creative;
  Event<> loaded;
  Event<const AdError&> failedToLoad;
  Event<> opening;
  Event<const AdError&> failedToShow;
  Event<> closed;

 protected:
  Event<const AdReward&> earnedReward;  // raised by rewarded adverts only
};

}  // namespace rr
