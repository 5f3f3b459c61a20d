/*
 * Runs the life of an advert from load to close. Load serves a kept fill or files a pending entry;
 * DeliverNotifications completes the entries that are due, and Complete ends in Fill or FailLoad.
 * Show hands a loaded advert to Present, CountedDown makes it closable and Closed undoes what
 * Present held. Each step sets the advert's state at once but tells the game through the shared
 * queue, so handlers run from DeliverNotifications and not inside the call that caused them.
 */
#include "platform/ads/AdNetwork.h"

#include <cmath>
#include <limits>

#include "platform/ads/AdOverlay.h"
#include "platform/audio/AudioListener.h"
#include "platform/content/Resources.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"

namespace rr {
namespace {

// A function-local static rather than a member, so the override can be set before an engine exists
// and outlasts any one network.
AdFill& FillOverrideValue() {
  static AdFill fill = AdFill::AsAuthored;
  return fill;
}

// Rounds up, so a wait of 0.2 seconds reads "1 s" and not "0 s".
std::string Seconds(double s) { return std::to_string(static_cast<long>(std::ceil(s))) + " s"; }

}  // namespace

AdNetwork* AdNetwork::Existing() { return Engine::Exists() ? Engine::Current().GetSystem<AdNetwork>() : nullptr; }

AdNetwork& AdNetwork::Current() {
  Engine& engine = Engine::Current();
  if (auto* n = engine.GetSystem<AdNetwork>()) return *n;
  AdNetwork& n = engine.AddSystem<AdNetwork>();
  n.Configure(AdNetworkConfig::LoadFromContent());
  return n;
}

void AdNetwork::SetFillOverride(AdFill fill) { FillOverrideValue() = fill; }
AdFill AdNetwork::FillOverride() { return FillOverrideValue(); }

std::optional<AdFill> AdNetwork::ParseFill(std::string_view text) {
  if (text == "always") return AdFill::Always;
  if (text == "never") return AdFill::Never;
  if (text == "authored") return AdFill::AsAuthored;
  return std::nullopt;
}

// Due times already computed stay as they are, but Complete looks its unit up in the new set-up.
void AdNetwork::Configure(AdNetworkConfig c) { config = std::move(c); }

void AdNetwork::Initialise(std::function<void(const AdInitStatus&)> done) {
  if (!initialised) {
    initialised = true;
    const double now = Time::UnscaledNow();
    // Loads asked for earlier wait with an infinite due time; their latency counts from now. An
    // unknown unit gets no latency, so Complete reports it at the next step.
    for (PendingLoad& p : pending)
      if (auto ad = p.ad.lock()) {
        const AdUnit* unit = config.Unit(ad->adUnitId);
        p.due = now + (unit ? unit->latency : 0.0f);
      }
  }
  AdInitStatus status{true, "House adverts ready: " + std::to_string(config.units.size()) + " ad units"};
  // Queued on every call, also when the network is already up, so each caller gets its answer.
  queue.push_back([done = std::move(done), status] {
    if (done) done(status);
  });
}

// The first rule that applies gives the text, and an empty text means go ahead; callers test for
// that. With firstInterstitialAfter at 60 and now at 12.5, the message says 48 s to go.
std::string AdNetwork::HeldBackReason() const {
  const double now = Time::UnscaledNow();
  if (quiet) return "a wave is running";
  if (Input::LiveApart()) return "an instant replay plays";
  if (now < config.firstInterstitialAfter)
    return "no interstitial in the first " + Seconds(config.firstInterstitialAfter) + " of a run (" +
           Seconds(config.firstInterstitialAfter - now) + " to go)";
  if (lastInterstitialClosed && now - *lastInterstitialClosed < config.interstitialGap)
    return "no interstitial within " + Seconds(config.interstitialGap) + " of the last one (" +
           Seconds(config.interstitialGap - (now - *lastInterstitialClosed)) + " to go)";
  return "";
}

void AdNetwork::Load(FullScreenAd& ad) {
  // A load under way, ready or on the screen is left alone and not recorded; a failed or closed
  // advert may load again.
  if (ad.state == AdState::Loading || ad.state == AdState::Loaded || ad.state == AdState::Showing) return;
  loads.push_back({ad.kind, ad.adUnitId});
  ad.state = AdState::Loading;
  ad.creative.clear();
  if (initialised) {
    for (auto it = cache.begin(); it != cache.end(); ++it) {
      if (it->adUnitId != ad.adUnitId) continue;
      // The kept fill stays in the cache for a later load. This load goes the pending way, where
      // Complete asks for the reason again and fails it if one still holds.
      if (ad.kind == AdKind::Interstitial && !HeldBackReason().empty()) break;
      // Copied first, because the erase destroys the entry it comes from.
      const std::string creative = it->creative;
      cache.erase(it);
      Fill(ad, creative);
      return;
    }
  }
  const AdUnit* unit = config.Unit(ad.adUnitId);
  const double due = initialised ? Time::UnscaledNow() + (unit ? unit->latency : 0.0f)
                                 : std::numeric_limits<double>::infinity();
  pending.push_back({ad.weak_from_this(), due});
}

void AdNetwork::DeliverNotifications() {
  const double now = Time::UnscaledNow();
  // A scene that starts beneath the advert clears the game's pause: the advert keeps the sound
  // paused and gives the game what it last asked for when it closes.
  if (onScreen && !AudioListener::Paused()) {
    audioWasPaused = false;
    AudioListener::SetPaused(true);
  }
  // Loads whose latency is over finish first, so their notifications go out in this step.
  std::vector<std::shared_ptr<FullScreenAd>> due;
  // Drops the loads of released adverts, and moves the due ones into a list that owns them until
  // they are completed.
  std::erase_if(pending, [&](const PendingLoad& p) {
    auto ad = p.ad.lock();
    if (!ad) return true;
    if (p.due > now) return false;
    due.push_back(ad);
    return true;
  });
  for (auto& ad : due) Complete(*ad);
  // The queue is emptied before raising because handlers may add to it, which would upset a loop
  // over the queue itself.
  auto batch = std::move(queue);
  queue.clear();
  for (auto& raise : batch) raise();
}

// Set-up mistakes are reported first, then the frequency rule, and the fill chance is drawn last,
// so a load that fails early uses up no draw.
void AdNetwork::Complete(FullScreenAd& ad) {
  const AdUnit* unit = config.Unit(ad.adUnitId);
  if (!unit)
    return FailLoad(ad, kAdErrorBadUnit, "No ad unit \"" + ad.adUnitId + "\": add it to content/ads/network.json");
  if (unit->kind != ad.kind)
    return FailLoad(ad, kAdErrorBadUnit,
                    "Ad unit \"" + ad.adUnitId + "\" serves " + AdKindName(unit->kind) + " adverts, not " +
                        AdKindName(ad.kind) + " ones");
  if (ad.kind == AdKind::Interstitial) {
    const std::string why = HeldBackReason();
    if (!why.empty()) return FailLoad(ad, kAdErrorHeldBack, "No fill: " + why);
  }
  float fill = unit->fill;
  if (FillOverride() == AdFill::Always) fill = 1.0f;
  if (FillOverride() == AdFill::Never) fill = 0.0f;
  // A fill of 0.25 succeeds when the draw is below 0.25. At 1 or more, or at 0 or less, nothing is
  // drawn and the seeded sequence does not advance.
  const bool fills = fill >= 1.0f || (fill > 0.0f && std::uniform_real_distribution<float>(0.0f, 1.0f)(draws) < fill);
  if (!fills) {
    if (FillOverride() == AdFill::Never) return FailLoad(ad, kAdErrorNoFill, "No fill: adverts are off (--ad-fill never)");
    // The authored message picks the code: one that begins with "Network" is reported as a network
    // error, any other as no fill.
    const bool network = unit->failure.rfind("Network", 0) == 0;
    return FailLoad(ad, network ? kAdErrorNetwork : kAdErrorNoFill, unit->failure);
  }
  Fill(ad, NextCreative(*unit));
}

// Takes a unit's creatives in rotation. The first call returns index 0 and stores 1; with three
// creatives the following calls give 1, 2, 0.
std::string AdNetwork::NextCreative(const AdUnit& unit) {
  if (unit.creatives.empty()) return "";
  for (auto& [id, turn] : nextCreative)
    if (id == unit.id) return unit.creatives[turn++ % unit.creatives.size()];
  nextCreative.emplace_back(unit.id, 1);
  return unit.creatives.front();
}

void AdNetwork::Fill(FullScreenAd& ad, const std::string& creative) {
  ad.state = AdState::Loaded;
  ad.creative = creative;
  Post(ad, [](FullScreenAd& a) { a.loaded.Raise(); });
}

void AdNetwork::FailLoad(FullScreenAd& ad, int code, const std::string& message) {
  ad.state = AdState::Failed;
  AdError error{code, message};
  Post(ad, [error](FullScreenAd& a) { a.failedToLoad.Raise(error); });
}

void AdNetwork::Post(FullScreenAd& ad, std::function<void(FullScreenAd&)> raise) {
  // The object is held while its handlers run: one of them may drop the last other owner.
  queue.push_back([weak = ad.weak_from_this(), raise = std::move(raise)] {
    if (auto a = weak.lock()) raise(*a);
  });
}

// A refusal leaves the advert's state alone, so a loaded one that was held back can be shown later
// without a new load.
void AdNetwork::Show(FullScreenAd& ad) {
  auto refuse = [&](int code, const std::string& message) {
    AdError error{code, message};
    Post(ad, [error](FullScreenAd& a) { a.failedToShow.Raise(error); });
  };
  if (onScreen) return refuse(kAdErrorNotReady, "Another advert is on the screen");
  if (ad.state != AdState::Loaded)
    return refuse(kAdErrorNotReady, "The advert is not loaded: show it after its loaded notification");
  if (ad.kind == AdKind::Interstitial) {
    const std::string why = HeldBackReason();
    if (!why.empty()) return refuse(kAdErrorHeldBack, "Not shown: " + why);
  }
  ad.state = AdState::Showing;
  // Set before Present, which may call CountedDown at once, and that reads the kind and the
  // advert.
  onScreen = true;
  showingKind = ad.kind;
  showingAd = ad.weak_from_this();
  Log::Info(std::string("Advert shown: ") + AdKindName(ad.kind) + " \"" + ad.creative + "\" of ad unit \"" +
            ad.adUnitId + "\"");
  Post(ad, [](FullScreenAd& a) { a.opening.Raise(); });
  Present(ad);
}

void AdNetwork::Present(FullScreenAd& ad) {
  canClose = false;
  Input::Main().SetHeld(true);
  // Read before pausing, so Closed can give back the pause the game had itself.
  audioWasPaused = AudioListener::Paused();
  AudioListener::SetPaused(true);
  const bool interstitial = ad.kind == AdKind::Interstitial;
  const std::string& name = interstitial ? config.interstitialTemplate : config.rewardedTemplate;
  Node* source = name.empty() ? nullptr : Resources::Template(name);
  AdOverlay* shown = nullptr;
  if (source) {
    Engine& engine = Engine::Current();
    Node& node = engine.Instantiate(*source);
    engine.KeepAcrossLoads(node);
    overlay = &node;
    shown = node.Get<AdOverlay>();
    if (!shown) Log::Error("Advert template \"" + name + "\" has no AdOverlay on its root: add one, or the advert cannot be closed by the player");
  }
  if (shown) {
    shown->Present(ad.kind, config.Creative(ad.creative), interstitial ? config.closeButtonDelay : config.rewardedLength);
  } else {
    CountedDown();  // nothing to watch: it may close at once
  }
}

// From here CloseShown works. The reward is posted now and not at the close, so its notification
// comes before the closed one.
void AdNetwork::CountedDown() {
  canClose = true;
  if (showingKind != AdKind::Rewarded) return;
  if (auto ad = showingAd.lock()) {
    AdReward reward = config.reward;
    Post(*ad, [reward](FullScreenAd& a) { a.earnedReward.Raise(reward); });
  }
}

bool AdNetwork::CloseShown() {
  if (!onScreen || !canClose) return false;
  Closed();
  return true;
}

// Works from the network's own fields, because the advert object may be gone by now; then the
// screen, input and sound are still given back and just the notification is left out.
void AdNetwork::Closed() {
  if (Node* n = overlay.Get()) Engine::Current().Destroy(*n);
  overlay = {};
  Input::Main().SetHeld(false);
  AudioListener::SetPaused(audioWasPaused);
  // A rewarded advert does not start the gap between interstitials.
  if (showingKind == AdKind::Interstitial) lastInterstitialClosed = Time::UnscaledNow();
  if (auto ad = showingAd.lock()) {
    ad->state = AdState::Closed;
    Post(*ad, [](FullScreenAd& a) { a.closed.Raise(); });
  }
  onScreen = false;
  showingAd.reset();
  Log::Info("Advert closed");
}

// Expects the advert's last owner to be gone already, since its pending load is found by the
// expired pointer. An advert that was shown is no longer in the Loaded state, so it is not kept.
void AdNetwork::Released(FullScreenAd& ad) {
  std::erase_if(pending, [](const PendingLoad& p) { return p.ad.expired(); });
  if (ad.state == AdState::Loaded) {
    // One kept advert per unit is plenty; the newest wins.
    std::erase_if(cache, [&](const CachedFill& c) { return c.adUnitId == ad.adUnitId; });
    cache.push_back({ad.adUnitId, ad.creative});
  }
}

}  // namespace rr
