/*
 * Runs the adverts as a cycle driven by scene loads and advert events. A scene load requests both
 * kinds; a failed load steps that kind's index and requests again until its list is used up;
 * closing an advert requests its successor. The two indices are the shared state: IdAt reads and
 * repairs them, StepToNextId advances them, and the loaded or opened handlers reset them. The
 * running controller is found through a handle kept in an engine system, which Created must fill
 * before Instance can return it.
 */
#include "ads/AdsScript.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/scene/SceneSystem.h"

namespace rr {
namespace {

// The run's controller, held by the engine so each engine (each test) starts afresh.
struct AdsScriptState : EngineSystem {
  Handle<AdsScript> instance;
};

// The state is added to the engine on first use. Engine::Current() is called without a check, so
// Instance tests Engine::Exists() first.
AdsScriptState& AdsScriptOfEngine() {
  Engine& engine = Engine::Current();
  if (auto* s = engine.GetSystem<AdsScriptState>()) return *s;
  return engine.AddSystem<AdsScriptState>();
}

// The fallback step after a failed load, the same for both kinds: on to the next id (true: request
// again), or, after the last, back to the first with no new request.
bool StepToNextId(int& index, size_t count) {
  // With three ids, failures move the index 0, 1, 2 and return true twice; the third failure sets
  // it to 0 and returns false, which ends the chain of requests. The cast comes before the
  // subtraction so that a count of 0 gives -1 instead of wrapping round.
  if (index < static_cast<int>(count) - 1) {
    ++index;
    return true;
  }
  index = 0;
  return false;
}

}  // namespace

void AdsScript::Describe(TypeBuilder<AdsScript>& t) {
  t.Field("interstitialAdUnitIds", &AdsScript::interstitialAdUnitIds)
      .Field("rewardedAdUnitIds", &AdsScript::rewardedAdUnitIds)
      .Field("rewardedType", &AdsScript::rewardedType)
      .Field("rewardedAdIndex", &AdsScript::rewardedAdIndex)
      .Field("interstitialIndex", &AdsScript::interstitialIndex);
  t.Operation("LoadRewardedAd", &AdsScript::LoadRewardedAd)
      .Operation("LoadInterstitial", &AdsScript::LoadInterstitial)
      .Operation("ShowInterstitial", &AdsScript::ShowInterstitial)
      .Operation("ShowRewardedVideo", &AdsScript::ShowRewardedVideo)
      .Operation("RequestRewarded", &AdsScript::RequestRewarded);
}
RR_REGISTER(AdsScript)

AdsScript* AdsScript::Instance() { return Engine::Exists() ? AdsScriptOfEngine().instance.Get() : nullptr; }

void AdsScript::Created() {
  AdsScriptOfEngine().instance = this;
  // The node must outlive scene changes, because the subscription below has to hear of each later
  // load.
  Engine::Current().KeepAcrossLoads(GetNode());
  sceneLoaded = ScopedConnection<Scene&>(Scenes::OnSceneLoaded(), [this](Scene& s) { SceneLoaded(s); });
}

// The callback captures this, so the connection must end with the component.
void AdsScript::Destroyed() { sceneLoaded.Reset(); }

void AdsScript::FirstFrame() {
  Ads::Initialise([](const AdInitStatus&) {});
}

// The order matters: LoadInterstitial replaces the held advert, so the show that follows looks at
// the new one and does nothing if it has not loaded yet.
void AdsScript::SceneLoaded(Scene&) {
  LoadRewardedAd();
  LoadInterstitial();
  if (Scenes::ActiveBuildIndex() >= 1) ShowInterstitial();
}

// The index is a reference to the caller's field, so a repair lasts even though the method is
// const. For example, index 5 with 3 ids logs an error, becomes 0 and yields the first id.
bool AdsScript::IdAt(const std::vector<std::string>& ids, int& index, const char* listName, std::string& id) const {
  if (ids.empty()) {
    Log::Error(std::string("AdsScript on '") + GetNode().Name() + "': " + listName +
               " is empty; author at least one ad-unit id (content/ads/network.json lists them)");
    return false;
  }
  if (index < 0 || index >= static_cast<int>(ids.size())) {
    Log::Error(std::string("AdsScript on '") + GetNode().Name() + "': index " + std::to_string(index) + " is outside " +
               listName + " (" + std::to_string(ids.size()) + " ids); starting again with the first");
    index = 0;
  }
  id = ids[static_cast<size_t>(index)];
  return true;
}

void AdsScript::LoadRewardedAd() {
  std::string id;
  if (!IdAt(rewardedAdUnitIds, rewardedAdIndex, "rewardedAdUnitIds", id)) return;
  rewardedAd = RewardedAd::Make(id);
  // The handlers are added before Load, so an outcome reported during that call still reaches
  // them.
  rewardedAd->OnLoaded().Add(this, &AdsScript::HandleRewardedAdLoaded);
  rewardedAd->OnFailedToLoad().Add(this, &AdsScript::HandleRewardedAdFailedToLoad);
  rewardedAd->OnOpening().Add(this, &AdsScript::HandleRewardedAdOpening);
  rewardedAd->OnFailedToShow().Add(this, &AdsScript::HandleRewardedAdFailedToShow);
  rewardedAd->OnUserEarnedReward().Add(this, &AdsScript::HandleUserEarnedReward);
  rewardedAd->OnClosed().Add(this, &AdsScript::HandleRewardedAdClosed);
  rewardedAd->Load(AdRequest{});
}

void AdsScript::LoadInterstitial() {
  std::string id;
  if (!IdAt(interstitialAdUnitIds, interstitialIndex, "interstitialAdUnitIds", id)) return;
  // The new advert takes the place of the one held before, loaded or not.
  interstitial = InterstitialAd::Make(id);
  AdRequest request{};
  interstitial->OnLoaded().Add(this, &AdsScript::HandleOnAdLoaded);
  interstitial->OnFailedToLoad().Add(this, &AdsScript::HandleOnAdFailedToLoad);
  interstitial->OnOpening().Add(this, &AdsScript::HandleOnAdOpened);
  interstitial->OnClosed().Add(this, &AdsScript::HandleOnAdClosed);
  interstitial->Load(request);
}

void AdsScript::ShowInterstitial() {
  if (interstitial && interstitial->IsLoaded()) interstitial->Show();
}

void AdsScript::ShowRewardedVideo(int type) {
  rewardedType = type;
  RequestRewarded();
}

// Without a loaded advert the request is dropped, not queued for later.
void AdsScript::RequestRewarded() {
  if (rewardedAd && rewardedAd->IsLoaded()) rewardedAd->Show();
}

bool AdsScript::RewardedAdLoaded() const { return rewardedAd && rewardedAd->IsLoaded(); }

void AdsScript::HandleOnAdLoaded() { Log::Info("HandleAdLoaded event received"); }

// Each failure leads to at most one new request. After the last id nothing is requested until a
// scene load or another caller asks again, starting from the first id.
void AdsScript::HandleOnAdFailedToLoad(const AdError&) {
  if (StepToNextId(interstitialIndex, interstitialAdUnitIds.size())) LoadInterstitial();
}

// Until an interstitial opens, further requests keep using the id that last loaded instead of
// trying the earlier ones again.
void AdsScript::HandleOnAdOpened() { interstitialIndex = 0; }

void AdsScript::HandleOnAdClosed() { LoadInterstitial(); }

void AdsScript::HandleRewardedAdLoaded() { rewardedAdIndex = 0; }

void AdsScript::HandleRewardedAdFailedToLoad(const AdError&) {
  if (StepToNextId(rewardedAdIndex, rewardedAdUnitIds.size())) LoadRewardedAd();
}

void AdsScript::HandleRewardedAdOpening() { Log::Info("HandleRewardedAdOpening event received"); }

void AdsScript::HandleRewardedAdFailedToShow(const AdError& error) {
  Log::Info("HandleRewardedAdFailedToShow event received with message: " + error.message);
}

// A shown advert is replaced at once, and since loading it had reset the index, the search starts
// at the first id.
void AdsScript::HandleRewardedAdClosed() { LoadRewardedAd(); }

void AdsScript::HandleUserEarnedReward(const AdReward&) {
  // The controller grants no reward: the button only asks players to support the game.
}

}  // namespace rr
