#pragma once
// The house-ad network behind the advert objects: it works offline and serves the game's own
// promotions. Each ad unit of content/ads/network.json fills a load with its authored chance after
// its latency (real time), or fails with its authored message; an advert loaded and then released
// unshown is kept and served at once to the unit's next load. A frequency rule keeps players from
// being spammed: no interstitial fills or shows in the first `firstInterstitialAfter` seconds of a
// run, within `interstitialGap` seconds of the last one's close, or while the game says it is quiet
// (a wave runs). A shown advert is a template instantiated full screen over the game (kept across
// scene loads); while it shows, the game's input is held and its audio paused, and closing gives
// both back as they were.
//
// Notifications are queued and raised in DeliverNotifications (frame step 2), oldest first; those
// queued while raising wait for the next frame, so a handler that loads again never recurses.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/AdNetworkConfig.h"
#include "platform/ads/FullScreenAd.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Handle.h"

namespace rr {

class AdOverlay;

/// The advertising network of the current engine.
class AdNetwork : public EngineSystem {
 public:
  /// The current engine's network, added (with content/ads/network.json) on first use.
  static AdNetwork& Current();
  /// The current engine's network, or null (never adds one).
  static AdNetwork* Existing();
  /// Every unit's fill for the whole process (the command line's --ad-fill); as authored by default.
  static void SetFillOverride(AdFill fill);
  /// The fill override in force.
  static AdFill FillOverride();
  /// "always", "never" or "authored"; nothing for another text.
  static std::optional<AdFill> ParseFill(std::string_view text);

  /// Replaces the set-up (tests, tools); loads in flight keep their unit's old behaviour.
  void Configure(AdNetworkConfig config);
  /// The set-up in use.
  const AdNetworkConfig& Config() const { return config; }
  /// Brings the network up; `done` is called at the next notification step. Loads asked for
  /// before start their latency then.
  void Initialise(std::function<void(const AdInitStatus&)> done);
  /// True once initialised.
  bool Initialised() const { return initialised; }
  /// While quiet (a wave runs) no interstitial fills or shows.
  void SetQuiet(bool quiet) { this->quiet = quiet; }
  /// True while quiet.
  bool Quiet() const { return quiet; }
  /// Why an interstitial would be held back now, or "" when it may fill and show.
  std::string HeldBackReason() const;
  /// True while an advert is on the screen.
  bool IsShowing() const { return onScreen; }
  /// Closes the advert on the screen as its close button does; false (and nothing happens) while
  /// the button is not out yet or nothing shows.
  bool CloseShown();
  /// Seeds the draws that decide fills (fixed by default, so runs repeat).
  void Seed(std::uint32_t seed) { draws.seed(seed); }

  /// One load as the network saw it (tests read them to check which ids were asked for).
  struct LoadRecord {
    AdKind kind;           ///< what was asked for
    std::string adUnitId;  ///< for which unit
  };
  /// Every load asked for, oldest first.
  const std::vector<LoadRecord>& Loads() const { return loads; }

  void DeliverNotifications() override;

 private:
  friend class FullScreenAd;
  friend class AdOverlay;
  struct PendingLoad {
    std::weak_ptr<FullScreenAd> ad;
    double due = 0.0;  // real seconds; infinite until initialised
  };
  struct CachedFill {
    std::string adUnitId;
    std::string creative;
  };

  void Load(FullScreenAd& ad);
  void Show(FullScreenAd& ad);
  void Released(FullScreenAd& ad);
  void Complete(FullScreenAd& ad);
  void Fill(FullScreenAd& ad, const std::string& creative);
  void FailLoad(FullScreenAd& ad, int code, const std::string& message);
  std::string NextCreative(const AdUnit& unit);
  void Post(FullScreenAd& ad, std::function<void(FullScreenAd&)> raise);
  void Present(FullScreenAd& ad);
  // From the overlay.
  void CountedDown();
  void Closed();

  AdNetworkConfig config;
  bool initialised = false;
  bool quiet = false;
  std::vector<std::function<void()>> queue;
  std::vector<PendingLoad> pending;
  std::vector<CachedFill> cache;
  std::vector<LoadRecord> loads;
  std::vector<std::pair<std::string, size_t>> nextCreative;  // per unit, whose turn it is
  std::mt19937 draws{20261224u};
  std::optional<double> lastInterstitialClosed;
  // The advert on the screen and what it held.
  std::weak_ptr<FullScreenAd> showingAd;
  bool onScreen = false;             // the advert may be released while it shows
  AdKind showingKind = AdKind::Interstitial;
  Handle<Node> overlay;
  bool canClose = false;
  bool audioWasPaused = false;
};

}  // namespace rr
