// The house network on its own: fills, latency, the kept advert, the frequency rule, the hold on
// the game's input and audio while an advert shows, the fill switch and the set-up file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ads/AdNetwork.h"
#include "platform/ads/AdOverlay.h"
#include "platform/ads/Ads.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSystem.h"
#include "platform/content/Resources.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/CameraComponent.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ImageWidget.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiSystem.h"
#include "support/TempContent.h"

namespace rr::test {
namespace {

// What an advert object said, in order.
struct Heard {
  // The tests compare these strings exactly, so the wording and the order of arrival both matter.
  std::vector<std::string> said;
  // The handlers capture this object, so it must outlive the notifications; the tests declare it
  // before their adverts. Several adverts may share one Heard, and their messages then mix in the
  // order they arrive.
  template <class Ad>
  void Listen(Ad& ad) {
    ad.OnLoaded().Add([this] { said.push_back("loaded"); });
    ad.OnFailedToLoad().Add([this](const AdError& e) { said.push_back("failed to load: " + e.message); });
    ad.OnOpening().Add([this] { said.push_back("opening"); });
    ad.OnFailedToShow().Add([this](const AdError& e) { said.push_back("failed to show: " + e.message); });
    ad.OnClosed().Add([this] { said.push_back("closed"); });
    // The reward event is only used for rewarded adverts, and the compile-time test keeps the call
    // out of the interstitial version of this template.
    if constexpr (std::is_same_v<Ad, RewardedAd>)
      ad.OnUserEarnedReward().Add([this](const AdReward& r) { said.push_back("reward " + r.type); });
  }
  // Gives an empty string when nothing has been heard, so a check on the last message fails
  // cleanly instead of reading an empty vector.
  std::string Last() const { return said.empty() ? "" : said.back(); }
};

class AdNetworkFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::StartCapture();
    PhysicsSystem::Install(engine, std::string(RR_SOURCE_DIR) + "/content");  // the models' layers
    AudioSystem::Init(true);
    AudioListener::Reset();
    AdNetworkConfig config;
    // Short limits let the tests step past the frequency rule in a few simulated seconds: 10 s
    // from the start of the run, then 5 s between interstitials.
    config.firstInterstitialAfter = 10.0f;
    config.interstitialGap = 5.0f;
    config.interstitialTemplate = config.rewardedTemplate = "";
    // After the kind come the fill, from 0 to 1, and the latency in seconds. So "slow" fills after
    // 1 s, while "empty" fails with its own message and without delay.
    config.units = {{"i", AdKind::Interstitial, 1.0f, 0.0f, "No fill", {}},
                    {"slow", AdKind::Interstitial, 1.0f, 1.0f, "No fill", {}},
                    {"empty", AdKind::Interstitial, 0.0f, 0.0f, "Network error: down", {}},
                    {"r", AdKind::Rewarded, 1.0f, 0.0f, "No fill", {}}};
    network().Configure(config);
    // Loads stay pending until the network is initialised, so this is done here for the tests that
    // are not about the start.
    network().Initialise(nullptr);
  }
  void TearDown() override {
    // The fill override, the main input and the listener are shared by the whole process. A test
    // may also end with an advert still on the screen, so the hold has to be lifted here or it
    // would reach the next test.
    AdNetwork::SetFillOverride(AdFill::AsAuthored);
    Input::Main().SetHeld(false);
    Input::Main().Reset();
    AudioListener::Reset();
    Log::StopCapture();
  }
  AdNetwork& network() { return AdNetwork::Current(); }
  // Steps in frames of 0.1 s, so a length between tenths is rounded up: 0.25 s runs three frames.
  // The small tolerance keeps float error in the running sum from adding an extra frame.
  void Seconds(float s) {
    for (float t = 0.0f; t < s - 1e-4f; t += 0.1f) engine.RunFrame(0.1f);
  }
  // Returns the advert whether or not the load succeeded, so callers check IsLoaded() or the last
  // message. The call also moves the run on by 1.1 s, which the frequency tests have to count in.
  template <class Ad>
  std::shared_ptr<Ad> Loaded(const std::string& unit, Heard& heard) {
    auto ad = Ad::Make(unit);
    heard.Listen(*ad);
    ad->Load(AdRequest{});
    // Long enough for the slowest unit of the fixture, which takes 1 s.
    Seconds(1.1f);
    return ad;
  }

  Engine engine;
};

TEST_F(AdNetworkFixture, NotificationsWaitForTheNotificationStepAndALoadTakesItsLatency) {
  Heard heard;
  auto ad = InterstitialAd::Make("slow");
  heard.Listen(*ad);
  // Gets past the opening 10 s in which interstitials are refused.
  Seconds(10.0f);
  ad->Load(AdRequest{});
  EXPECT_EQ(ad->State(), AdState::Loading);
  Seconds(0.5f);
  EXPECT_TRUE(heard.said.empty());
  // Together with the 0.5 s above this makes 1.1 s, just over the unit's latency of 1 s.
  Seconds(0.6f);
  EXPECT_TRUE(ad->IsLoaded());
  EXPECT_EQ(heard.said, std::vector<std::string>{"loaded"});

  // This unit has no latency, so only the wait for the notification step separates the request
  // from the failure.
  auto failing = InterstitialAd::Make("empty");
  heard.Listen(*failing);
  failing->Load(AdRequest{});
  EXPECT_EQ(heard.Last(), "loaded") << "a failure is never raised inside Load";
  engine.RunFrame(0.02f);
  EXPECT_EQ(heard.Last(), "failed to load: Network error: down");
}

TEST_F(AdNetworkFixture, AReleasedUnshownAdvertIsServedAtOnceToTheUnitsNextLoad) {
  Heard heard;
  Seconds(10.0f);
  // The slow unit is chosen because a fresh load would need 1 s; a load that is ready at once can
  // only have been served from the kept advert.
  auto first = Loaded<InterstitialAd>("slow", heard);
  ASSERT_TRUE(first->IsLoaded());
  // Drops the only owner of a loaded advert that was not shown, which is what hands it back to the
  // network.
  first.reset();
  auto second = InterstitialAd::Make("slow");
  heard.Listen(*second);
  second->Load(AdRequest{});
  EXPECT_TRUE(second->IsLoaded()) << "kept from the released one";
  EXPECT_EQ(heard.said.size(), 1u) << "its loaded notification still waits for the step";
  engine.RunFrame(0.02f);
  EXPECT_EQ(heard.said.size(), 2u);
  // The second advert has taken the kept one, so this load has to go through the usual latency.
  auto third = InterstitialAd::Make("slow");
  third->Load(AdRequest{});
  EXPECT_FALSE(third->IsLoaded()) << "only one was kept";
}

TEST_F(AdNetworkFixture, TheFrequencyRuleHoldsInterstitialsBackButNotRewardedOnes) {
  Heard heard;
  // The request is made at time 0 and judged then, so the message gives the full 10 s although
  // Loaded() runs on for 1.1 s.
  auto early = Loaded<InterstitialAd>("i", heard);
  EXPECT_EQ(heard.Last(), "failed to load: No fill: no interstitial in the first 10 s of a run (10 s to go)");
  auto rewarded = Loaded<RewardedAd>("r", heard);
  EXPECT_EQ(heard.Last(), "loaded");

  // Two calls of Loaded() have used 2.2 s, so the next interstitial is asked for at about 11.2 s,
  // after the opening hold.
  Seconds(9.0f);
  auto ad = Loaded<InterstitialAd>("i", heard);
  ASSERT_TRUE(ad->IsLoaded());
  ad->Show();
  engine.RunFrame(0.02f);
  EXPECT_EQ(heard.Last(), "opening");
  EXPECT_TRUE(network().CloseShown());
  engine.RunFrame(0.02f);
  EXPECT_EQ(heard.Last(), "closed");

  auto tooSoon = Loaded<InterstitialAd>("i", heard);
  EXPECT_EQ(heard.Last(), "failed to load: No fill: no interstitial within 5 s of the last one (5 s to go)");
  // With the 1.1 s spent on the refused load this passes the 5 s gap.
  Seconds(4.0f);
  auto later = Loaded<InterstitialAd>("i", heard);
  EXPECT_TRUE(later->IsLoaded());

  // The quiet state blocks both halves: a loaded advert is not shown, and a new load is not
  // filled.
  network().SetQuiet(true);
  later->Show();
  engine.RunFrame(0.02f);
  EXPECT_EQ(heard.Last(), "failed to show: Not shown: a wave is running");
  EXPECT_TRUE(later->IsLoaded()) << "held back, not spent";
  auto during = Loaded<InterstitialAd>("i", heard);
  EXPECT_EQ(heard.Last(), "failed to load: No fill: a wave is running");
  network().SetQuiet(false);
  // The advert refused during the wave can be shown without loading it again.
  later->Show();
  engine.RunFrame(0.02f);
  EXPECT_EQ(heard.Last(), "opening");
}

TEST_F(AdNetworkFixture, AShownAdvertHoldsTheGamesInputAndAudioAndClosingGivesThemBackAsTheyWere) {
  Heard heard;
  auto ad = Loaded<RewardedAd>("r", heard);
  Input& input = Input::Main();
  // Pressed once before the loop and not released, so each pass can check that the key reads as up
  // under the hold and as down again afterwards.
  input.PressKey(KeyCode::A);
  for (bool pausedBefore : {false, true}) {
    SCOPED_TRACE(pausedBefore ? "the game was paused" : "the game was running");
    AudioListener::SetPaused(pausedBefore);
    ad = Loaded<RewardedAd>("r", heard);
    ASSERT_TRUE(ad->IsLoaded());
    ad->Show();
    EXPECT_TRUE(input.Held());
    EXPECT_FALSE(input.GetKey(KeyCode::A)) << "the game sees nothing pressed";
    {
      // The bypass is tied to this inner scope, so it is over before the advert is closed.
      InputHoldBypass bypass(input);
      EXPECT_TRUE(input.GetKey(KeyCode::A)) << "the advert itself still hears the keys";
    }
    EXPECT_TRUE(AudioListener::Paused());
    engine.RunFrame(0.02f);
    EXPECT_EQ(heard.Last(), "reward support") << "nothing to watch here: the reward comes at once";
    // Input and audio come back inside this call; only the closed notification has to wait for the
    // next frame.
    EXPECT_TRUE(network().CloseShown());
    EXPECT_FALSE(input.Held());
    EXPECT_TRUE(input.GetKey(KeyCode::A)) << "a key held through the advert reads as held again";
    // The close restores the state found at the show. Simply unpausing would pass with the game
    // running and fail with the game paused.
    EXPECT_EQ(AudioListener::Paused(), pausedBefore);
    engine.RunFrame(0.02f);
    EXPECT_EQ(heard.Last(), "closed");
  }
  // A scene the game opens beneath the advert clears the game's pause: the advert stays quiet
  // and the game gets its sound back at the close.
  AudioListener::SetPaused(true);
  ad = Loaded<RewardedAd>("r", heard);
  ad->Show();
  // The game changes its own pause state while the advert is up. The next frame silences the
  // listener again but remembers the change, so the close leaves it unpaused although it was
  // paused at the show.
  AudioListener::SetPaused(false);
  engine.RunFrame(0.02f);
  EXPECT_TRUE(AudioListener::Paused());
  EXPECT_TRUE(network().CloseShown());
  EXPECT_FALSE(AudioListener::Paused());
}

TEST_F(AdNetworkFixture, ShowingWhatCannotShowSaysWhy) {
  Heard heard;
  // Never asked to load, so the show has nothing to present and the refusal arrives as a
  // notification.
  auto notLoaded = RewardedAd::Make("r");
  heard.Listen(*notLoaded);
  notLoaded->Show();
  engine.RunFrame(0.02f);
  EXPECT_EQ(heard.Last(), "failed to show: The advert is not loaded: show it after its loaded notification");
  auto first = Loaded<RewardedAd>("r", heard);
  // Two adverts of one unit can be loaded side by side; the limit is on how many are on the
  // screen.
  auto second = Loaded<RewardedAd>("r", heard);
  first->Show();
  second->Show();
  engine.RunFrame(0.02f);
  EXPECT_EQ(heard.Last(), "failed to show: Another advert is on the screen");
  // The kind is checked when loading, so asking for an interstitial from a rewarded unit fails
  // before any show.
  auto wrongKind = Loaded<InterstitialAd>("r", heard);
  EXPECT_EQ(heard.Last(), "failed to load: Ad unit \"r\" serves rewarded adverts, not interstitial ones");
  auto unknown = Loaded<RewardedAd>("nope", heard);
  EXPECT_EQ(heard.Last(), "failed to load: No ad unit \"nope\": add it to content/ads/network.json");
}

TEST_F(AdNetworkFixture, TheFillSwitchOverridesEveryUnit) {
  Heard heard;
  AdNetwork::SetFillOverride(AdFill::Never);
  // This unit has a fill of 1, so the failure can only come from the override.
  auto none = Loaded<RewardedAd>("r", heard);
  EXPECT_EQ(heard.Last(), "failed to load: No fill: adverts are off (--ad-fill never)");
  AdNetwork::SetFillOverride(AdFill::Always);
  // Takes the run past the opening hold on interstitials, so the result below depends on the fill
  // alone.
  Seconds(10.0f);
  auto always = Loaded<InterstitialAd>("empty", heard);
  EXPECT_EQ(heard.Last(), "loaded");
  EXPECT_EQ(AdNetwork::ParseFill("authored"), AdFill::AsAuthored);
  // An unknown word gives no value, which lets the caller tell a mistake from a real setting.
  EXPECT_EQ(AdNetwork::ParseFill("sometimes"), std::nullopt);
}

// Records the hooks of the frame, to place the advert notifications in it.
struct FrameRecorder : Component {
  // Must be set before the node's first frame, because both hooks use it without a check.
  std::vector<std::string>* said = nullptr;
  void FirstFrame() override { said->push_back("first frame"); }
  void EveryFrame() override { said->push_back("every frame"); }
};

TEST_F(AdNetworkFixture, NotificationsArriveAtTheNotificationStepBeforeTheFramesHooks) {
  Heard heard;
  auto ad = RewardedAd::Make("r");
  heard.Listen(*ad);
  // The recorder writes into the same list as the advert's handlers, so one comparison shows the
  // order of notifications and hooks within the frame.
  engine.CreateNode("Recorder").Add<FrameRecorder>().said = &heard.said;
  ad->Load(AdRequest{});
  engine.RunFrame(0.02f);
  EXPECT_EQ(heard.said, (std::vector<std::string>{"loaded", "first frame", "every frame"}));
}

// Uses a bare engine, since the fixture initialises the network during its own set-up.
TEST(AdNetworkStart, LoadsAskedForBeforeInitialisingWaitForIt) {
  Engine engine;
  AdNetworkConfig config;
  config.units = {{"r", AdKind::Rewarded, 1.0f, 0.0f, "No fill", {}}};
  AdNetwork& network = engine.AddSystem<AdNetwork>();
  network.Configure(config);
  auto ad = RewardedAd::Make("r");
  ad->Load(AdRequest{});
  // The unit has no latency and a fill of 1, so after five frames only the missing initialisation
  // can be keeping the load pending.
  for (int i = 0; i < 5; ++i) engine.RunFrame(0.1f);
  EXPECT_EQ(ad->State(), AdState::Loading);
  bool told = false;
  Ads::Initialise([&](const AdInitStatus& s) { told = s.ready; });
  EXPECT_FALSE(told) << "the completion waits for the notification step too";
  // One notification step delivers both the completion and the load that was waiting for it.
  engine.RunFrame(0.1f);
  EXPECT_TRUE(told);
  EXPECT_TRUE(ad->IsLoaded());
}

// The error is the expected start of the message, not the whole of it.
struct BadSetUp {
  const char* text;
  const char* error;
};

TEST(AdNetworkConfigFile, ABadFileGivesOneErrorThatSaysWhere) {
  const std::string units = R"("units":[{"id":"a","kind":"rewarded","creatives":["c"]}])";
  const std::string creatives = R"("creatives":[{"name":"c","model":"Car"}])";
  const BadSetUp cases[] = {
      {"{", "ads/network.json: [json.exception.parse_error.101]"},
      {R"({"format":2})", "ads/network.json: /format: expected format 1"},
      {R"({"format":1,"units":[{"id":"a","kind":"banner"}],"creatives":[]})",
       "ads/network.json: /units/0/kind: expected \"interstitial\" or \"rewarded\""},
      {R"({"format":1,"units":[{"id":"a","kind":"rewarded","fill":2}],"creatives":[]})",
       "ads/network.json: /units/0/fill: expected a number from 0 to 1"},
      {R"({"format":1,"units":[{"id":"a","kind":"rewarded","creatives":["x"]}],"creatives":[]})",
       "ads/network.json: /units/0/creatives/0: no creative is named \"x\""},
      {R"({"format":1,"units":[{"id":"a","kind":"rewarded"},{"id":"a","kind":"rewarded"}],"creatives":[]})",
       "ads/network.json: /units/1/id: the id \"a\" is used by an earlier unit"},
      {R"({"format":1,"units":[],"creatives":[{"name":"c","accent":"red"}]})",
       "ads/network.json: /creatives/0/accent: expected a colour \"#rrggbb\""},
      {R"({"format":1,"creatives":[]})", "ads/network.json: /units: expected a list"},
  };
  // The paths in the messages count from zero, so /units/1/id points at the second unit, the one
  // that repeats the id.
  for (const BadSetUp& c : cases) {
    std::string error;
    EXPECT_FALSE(AdNetworkConfig::Parse(c.text, "ads/network.json", error)) << c.text;
    // rfind with position 0 is a prefix test. It pins down the file and the place while leaving
    // the tail of the JSON library's message free to differ.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << "\n  gave: " << error;
  }
  std::string error;
  // The units come before the creatives in this text, so a unit may name a creative that is
  // defined further on.
  auto good = AdNetworkConfig::Parse("{\"format\":1," + units + "," + creatives + "}", "ads/network.json", error);
  ASSERT_TRUE(good) << error;
  EXPECT_EQ(good->Unit("a")->creatives, std::vector<std::string>{"c"});
}

TEST(AdNetworkConfigFile, AMissingFileTurnsAdvertsOffWithOneLine) {
  Log::StartCapture();
  {
    // The inner scope ends the temporary content before the log is checked.
    TempContent content;
    AdNetworkConfig config = AdNetworkConfig::LoadFromContent();
    EXPECT_TRUE(config.units.empty());
  }
  // An assertion and not an expectation, because the next line indexes the first entry.
  ASSERT_EQ(Log::Captured().size(), 1u);
  EXPECT_EQ(Log::Captured()[0].text.rfind("ads/network.json: cannot be read; adverts are off", 0), 0u);
  Log::StopCapture();
}

TEST(AdNetworkConfigFile, TheShippedSetUpLoadsAndEveryCreativeHasItsModel) {
  Engine engine;
  PhysicsSystem::Install(engine, std::string(RR_SOURCE_DIR) + "/content");
  Log::StartCapture();
  AdNetworkConfig config = AdNetworkConfig::LoadFromContent();
  EXPECT_GE(config.units.size(), 4u);
  for (const AdCreative& c : config.creatives) {
    const Node* model = Resources::Template(c.model);
    ASSERT_NE(model, nullptr) << c.name;
    // An attachment needs two things: its own model, and a node in the creative's model with the
    // name it is to be fixed at.
    for (const AdAttachment& a : c.attachments) {
      EXPECT_NE(Resources::Template(a.model), nullptr) << c.name << ": " << a.model;
      EXPECT_NE(model->Find(a.at), nullptr) << c.name << ": " << a.at;
    }
  }
  EXPECT_NE(Resources::Template(config.interstitialTemplate), nullptr);
  EXPECT_NE(Resources::Template(config.rewardedTemplate), nullptr);
  // Any line logged while loading counts as a failure, whatever its level, so the shipped content
  // has to load without warnings.
  for (auto& line : Log::Captured()) ADD_FAILURE() << line.text;
  Log::StopCapture();
}

// The shipped advert template, headless: the stage camera outranks the game's, the canvas hides
// what is below it, the model is only meshes, and the close button waits for its delay.
TEST_F(AdNetworkFixture, TheShippedAdvertShowsTheModelAndClosesOnlyAfterItsDelay) {
  AdNetworkConfig shipped = AdNetworkConfig::LoadFromContent();
  // Without this the shipped hold on early interstitials could refuse the load that the rest of
  // the test needs.
  shipped.firstInterstitialAfter = 0.0f;
  network().Configure(shipped);
  // Brings in the shipped input bindings, which the Escape press further down relies on to act as
  // Cancel.
  Input::Main().LoadConfig(std::string(RR_SOURCE_DIR) + "/content/input/axes.json");
  engine.CreateNode("GameCamera").Add<CameraComponent>();
  Heard heard;
  auto ad = Loaded<InterstitialAd>("rr-interstitial-backfill", heard);
  ASSERT_TRUE(ad->IsLoaded());
  ad->Show();
  engine.RunFrame(0.02f);
  AdOverlay* overlay = engine.FindFirst<AdOverlay>();
  ASSERT_NE(overlay, nullptr);
  EXPECT_TRUE(overlay->GetNode().GetScene()->IsKeptScene());
  EXPECT_EQ(CameraComponent::Main()->GetNode().Name(), "StageCamera");
  Canvas* canvas = overlay->GetNode().FindInChildren<Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_TRUE(canvas->modal);
  Node* mount = overlay->modelMount.Get();
  ASSERT_NE(mount, nullptr);
  ASSERT_EQ(mount->ChildCount(), 1u);
  EXPECT_FALSE(mount->FindAllInChildren<MeshRenderer>().empty());
  // Looks at the components of the model's top node: anything but a mesh renderer there, such as a
  // script or a collider, fails the test.
  for (auto& c : mount->Child(0).Components()) EXPECT_NE(dynamic_cast<MeshRenderer*>(c.get()), nullptr);
  ASSERT_NE(overlay->closeButton.Get(), nullptr);
  EXPECT_FALSE(overlay->closeButton->ActiveSelf());
  // A refused close returns false and leaves the advert on the screen.
  EXPECT_FALSE(network().CloseShown()) << "the close button is not out yet";

  Seconds(shipped.closeButtonDelay);
  EXPECT_TRUE(overlay->closeButton->ActiveSelf());
  Input::Main().PressKey(KeyCode::Escape);
  // The key press is read during this frame, so the advert is gone by its end, while the closed
  // notification follows a frame later.
  engine.RunFrame(0.02f);
  Input::Main().ReleaseKey(KeyCode::Escape);
  EXPECT_FALSE(network().IsShowing()) << "Cancel closes it";
  engine.RunFrame(0.02f);
  EXPECT_EQ(heard.Last(), "closed");
  EXPECT_EQ(engine.FindFirst<AdOverlay>(), nullptr);
  // With the overlay gone, the game's camera is the main one again without the game doing
  // anything.
  EXPECT_EQ(CameraComponent::Main()->GetNode().Name(), "GameCamera");
}

// Nothing on the advert looks like a button that is not one: the only filled box with a caption
// big enough to tap is the close button; the call to action is a line of text by an accent rule.
TEST_F(AdNetworkFixture, TheShippedAdvertsOnlyCaptionedBoxIsItsCloseButton) {
  AdNetworkConfig shipped = AdNetworkConfig::LoadFromContent();
  shipped.firstInterstitialAfter = 0.0f;
  network().Configure(shipped);
  Heard heard;
  auto ad = Loaded<InterstitialAd>("rr-interstitial-backfill", heard);
  ASSERT_TRUE(ad->IsLoaded());
  ad->Show();
  // The margin of 0.2 s makes sure the close button is out, because inactive nodes are left out of
  // the search.
  Seconds(shipped.closeButtonDelay + 0.2f);
  AdOverlay* overlay = engine.FindFirst<AdOverlay>();
  ASSERT_NE(overlay, nullptr);
  ASSERT_FALSE(overlay->action->text.empty()) << "the creative's call to action is shown";
  Canvas* canvas = overlay->GetNode().FindInChildren<Canvas>();
  // The layout is rebuilt for three shapes of screen, since a box could reach a tappable size on
  // one and stay below it on another.
  for (glm::ivec2 size : {glm::ivec2(2400, 1080), glm::ivec2(1280, 720), glm::ivec2(800, 480)}) {
    UiSystem::Ensure().Build(glm::vec2(size));
    // The threshold is 48 pixels on a screen 480 high and grows with the height: 72 pixels at 720
    // and 108 at 1080.
    const float tappable = 48.0f * static_cast<float>(size.y) / 480.0f;
    // A box is a filled rectangle whose one child is its caption.
    std::vector<std::string> boxes;
    for (RectLayout* layout : canvas->GetNode().FindAllInChildren<RectLayout>()) {
      Node& n = layout->GetNode();
      // Either component counts as a fill, so a plain image that merely looks like a button is
      // caught too.
      const bool filled = n.Get<ImageWidget>() || n.Get<Button>();
      const bool captioned = n.ChildCount() == 1 && n.Child(0).Get<TextLabel>();
      if (n.ActiveInHierarchy() && filled && captioned &&
          layout->LastRect().Scaled(canvas->Scale(glm::vec2(size))).Size().y >= tappable)
        boxes.push_back(n.Name() + (n.Get<Button>() ? " (button)" : ""));
    }
    // The suffix proves that the box found is a real button and not an image with the same name.
    EXPECT_EQ(boxes, std::vector<std::string>{"CloseButton (button)"}) << size.x << "x" << size.y;
  }
}

}  // namespace
}  // namespace rr::test
