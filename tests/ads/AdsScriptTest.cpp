// The ad controller against a scripted house network: units that always or never fill, at once,
// with no frequency rule and no overlay, so each case reads as the loads the controller asked for.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ads/AdsScript.h"
#include "platform/ads/AdNetwork.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/scene/SceneSystem.h"
#include "support/TempContent.h"

namespace rr::test {
namespace {

// Writes the ids as a JSON array for the scene text: a and b give ["a","b"], and an empty list
// gives []. Nothing is escaped, so an id must not contain a quote or a backslash.
std::string Quoted(const std::vector<std::string>& ids) {
  std::string out;
  for (auto& id : ids) out += (out.empty() ? "\"" : ",\"") + id + "\"";
  return "[" + out + "]";
}

// Drives the controller through a real engine and scene files written for the test. Build has to
// run before the first Step, because it writes the scenes and configures the network that the boot
// scene's controller asks for its loads.
class AdsScriptFixture : public ::testing::Test {
 protected:
  void SetUp() override { Log::StartCapture(); }
  void TearDown() override { Log::StopCapture(); }

  /// Boot (0) holds the controller; Menu (1) and Level (2) are empty. Units fill at once with
  /// the given chance (1 when not listed).
  void Build(const std::vector<std::string>& interstitialIds, const std::vector<std::string>& rewardedIds,
             const std::map<std::string, float>& fills) {
    content.Write("build.json", R"({"format":1,"scenes":["Boot","Menu","Level"]})");
    content.Write("scenes/Boot.json", R"({"format":1,"nodes":[{"name":"Ads","components":[{"type":"AdsScript",
        "interstitialAdUnitIds":)" + Quoted(interstitialIds) + R"(,"rewardedAdUnitIds":)" + Quoted(rewardedIds) + "}]}]}");
    content.Write("scenes/Menu.json", R"({"format":1,"nodes":[{"name":"Menu"}]})");
    content.Write("scenes/Level.json", R"({"format":1,"nodes":[{"name":"Level"}]})");
    AdNetworkConfig config;
    config.firstInterstitialAfter = 0.0f;
    config.interstitialGap = 0.0f;
    config.interstitialTemplate = config.rewardedTemplate = "";
    auto add = [&](const std::string& id, AdKind kind) {
      // An id that is already a unit is skipped, so one that appears twice gets a single unit with
      // the kind it was first added as.
      if (config.Unit(id)) return;
      auto f = fills.find(id);
      config.units.push_back({id, kind, f == fills.end() ? 1.0f : f->second, 0.0f, "No fill", {}});
    };
    for (auto& id : interstitialIds) add(id, AdKind::Interstitial);
    for (auto& id : rewardedIds) add(id, AdKind::Rewarded);
    engine.AddSystem<AdNetwork>().Configure(config);
  }

  AdNetwork& Network() { return AdNetwork::Current(); }
  // EXPECT is used because the fatal ASSERT macros only compile in functions that return void.
  AdsScript& Controller() {
    AdsScript* c = AdsScript::Instance();
    EXPECT_NE(c, nullptr);
    return *c;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame(0.02f);
  }
  /// The loads so far as "i:id" and "r:id", space-separated.
  std::string Loads() const {
    std::string out;
    for (auto& l : AdNetwork::Current().Loads())
      out += std::string(out.empty() ? "" : " ") + (l.kind == AdKind::Interstitial ? "i:" : "r:") + l.adUnitId;
    return out;
  }

  /// Runs one step of a case's script.
  void Step(const std::string& step) {
    // A step is a verb, an argument and sometimes a number: "index i 1" gives the verb "index" and
    // the argument "i", and its branch then reads the 1. A lone verb such as "settle" leaves the
    // argument empty.
    std::istringstream words(step);
    std::string verb, arg;
    int value = 0;
    words >> verb >> arg;
    if (verb == "start") {
      ASSERT_TRUE(Scenes::System().LoadNow("Boot"));
      Frames(1);
    } else if (verb == "load") {
      ASSERT_TRUE(Scenes::Load(arg));
      Frames(1);
    } else if (verb == "settle") {
      // A failed load moves the controller on by one id per frame, so eight frames are more than
      // the longest list here, three ids, needs to run out.
      Frames(8);
    } else if (verb == "rewarded") {
      // The number ends up in the controller's rewardedType, where the "type" step reads it back.
      Controller().ShowRewardedVideo(std::stoi(arg));
    } else if (verb == "close") {
      EXPECT_TRUE(Network().CloseShown()) << "an advert was on the screen";
    } else if (verb == "fill") {
      words >> value;
      AdNetworkConfig config = Network().Config();
      for (auto& u : config.units)
        if (u.id == arg) u.fill = static_cast<float>(value);
      Network().Configure(config);
    } else if (verb == "index") {  // index i|r N
      words >> value;
      EXPECT_EQ(arg == "i" ? Controller().interstitialIndex : Controller().rewardedAdIndex, value) << step;
    } else if (verb == "type") {
      EXPECT_EQ(Controller().rewardedType, std::stoi(arg)) << step;
    } else if (verb == "showing") {
      EXPECT_EQ(Network().IsShowing(), arg == "yes") << step;
    } else {
      // A misspelt verb is a fatal failure, so the case stops here and does not pass with a step
      // left out.
      FAIL() << "unknown step '" << step << "'";
    }
  }

  Engine engine;
  TempContent content;
};

struct ControllerCase {
  const char* name;
  std::vector<std::string> interstitialIds;
  std::vector<std::string> rewardedIds;
  std::map<std::string, float> fills;
  std::vector<std::string> script;
  std::string loads;                  // every load asked for, in order
  std::vector<std::string> logged;    // lines the log must hold
  std::vector<std::string> unlogged;  // lines it must not
};

// In the first case no interstitial fills: each failure moves on from a to b to c, then the index
// returns to 0 and nothing more is asked for until Menu loads and the round repeats. In the third
// case b fills, so the index stays at 1 and Menu asks for b again; the advert that opens there
// sets the index to 0, and closing it asks for a, which fails over to b. Where the rewarded a
// fails, i:z still precedes r:b, because both first requests go out before a failure is delivered.
const ControllerCase kCases[] = {
    {"InterstitialFailsThroughToTheStopAndTheNextLoadStartsAtTheFirst",
     {"a", "b", "c"}, {"x"}, {{"a", 0}, {"b", 0}, {"c", 0}},
     {"start", "settle", "index i 0", "load Menu", "settle", "index i 0"},
     "r:x i:a i:b i:c r:x i:a i:b i:c", {}, {"HandleAdLoaded event received"}},
    {"RewardedFallbackGoesBackToTheFirstIdOnceOneLoads",
     {"z"}, {"a", "b"}, {{"a", 0}, {"z", 0}},
     {"start", "settle", "index r 0", "load Menu", "settle", "index r 0"},
     "r:a i:z r:b r:a i:z r:b", {}, {}},
    {"InterstitialIndexStaysOnTheIdThatWorkedUntilOneOpens",
     {"a", "b"}, {"x"}, {{"a", 0}},
     {"start", "settle", "index i 1", "showing no", "load Menu", "showing yes", "settle", "index i 0", "close",
      "settle"},
     "r:x i:a i:b r:x i:b i:a i:b", {"HandleAdLoaded event received", "Advert shown: interstitial \"\" of ad unit \"b\""}, {}},
    {"AOneEntryListNeverMoves",
     {"a"}, {"x"}, {{"a", 0}, {"x", 0}},
     {"start", "settle", "index i 0", "index r 0", "load Level", "settle", "index i 0", "index r 0"},
     "r:x i:a r:x i:a", {}, {}},
    {"TheBootSceneRequestsBothAndShowsNone",
     {"a"}, {"x"}, {},
     {"start", "settle", "showing no"},
     "r:x i:a", {"HandleAdLoaded event received"}, {"Advert shown: interstitial \"\" of ad unit \"a\""}},
    {"ShowRewardedVideoBeforeTheLoadDoesNothingAndAfterItShows",
     {"a"}, {"x"}, {{"a", 0}},
     {"start", "rewarded 7", "type 7", "showing no", "settle", "showing no", "rewarded 2", "type 2", "showing yes",
      "settle"},
     "r:x i:a", {"HandleRewardedAdOpening event received"}, {}},
    {"ClosingARewardedAdvertAfterTheRewardOnlyRequestsAgain",
     {"a"}, {"x"}, {{"a", 0}},
     {"start", "settle", "rewarded 0", "settle", "close", "settle", "index r 0", "index i 0", "showing no"},
     "r:x i:a r:x", {"HandleRewardedAdOpening event received"}, {}},
    {"ARewardedAdvertThatCannotShowIsOnlyLogged",
     {"a"}, {"x"}, {},
     {"start", "settle", "load Menu", "showing yes", "rewarded 0", "settle"},
     "r:x i:a r:x i:a",
     {"HandleRewardedAdFailedToShow event received with message: Another advert is on the screen"}, {}},
};

// GoogleTest finds this by the argument's type and prints the case name; otherwise it would print
// the struct's raw bytes.
void PrintTo(const ControllerCase& c, std::ostream* os) { *os << c.name; }

// The fixture already derives from ::testing::Test, so only the parameter interface is added,
// which supplies GetParam.
class AdsScriptCases : public AdsScriptFixture, public ::testing::WithParamInterface<ControllerCase> {};

TEST_P(AdsScriptCases, Run) {
  const ControllerCase& c = GetParam();
  Build(c.interstitialIds, c.rewardedIds, c.fills);
  for (const std::string& step : c.script) {
    // Adds the step's text to each failure reported while it runs.
    SCOPED_TRACE(step);
    Step(step);
    // A fatal failure inside Step returns only from Step, so the loop has to check for it or the
    // later steps would run on a broken state.
    if (HasFatalFailure()) return;
  }
  // The whole string is compared, so a missing, extra or reordered load fails the case.
  EXPECT_EQ(Loads(), c.loads);
  for (auto& line : c.logged) EXPECT_TRUE(Log::Contains(line)) << line;
  for (auto& line : c.unlogged) EXPECT_FALSE(Log::Contains(line)) << line;
}

// The lambda makes the case name part of the test name, so names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Ads, AdsScriptCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsScriptFixture, ANotificationNeverReachesTheControllerInsideTheCallThatCausedIt) {
  Build({"a", "b", "c"}, {"x"}, {{"a", 0}, {"b", 0}, {"c", 0}});
  Step("start");
  Step("settle");
  const size_t before = Network().Loads().size();
  // The settled controller is back at index 0, so this asks for a. The next frame delivers that
  // failure and asks for b, and the one after asks for c.
  Controller().LoadInterstitial();
  EXPECT_EQ(Network().Loads().size(), before + 1) << "the failure waits for the notification step";
  EXPECT_EQ(Controller().interstitialIndex, 0);
  Frames(1);
  EXPECT_EQ(Controller().interstitialIndex, 1);
  EXPECT_EQ(Network().Loads().size(), before + 2) << "one fallback step per notification step";
  Frames(1);
  EXPECT_EQ(Network().Loads().size(), before + 3);
  // The first of these frames delivers the failure of c, which returns the index to 0 without
  // another load; the other two show that the controller has stopped.
  Frames(3);
  EXPECT_EQ(Network().Loads().size(), before + 3);
  EXPECT_EQ(Controller().interstitialIndex, 0);
}

TEST_F(AdsScriptFixture, TheControllerIsKeptAcrossLoadsAndInitialisesOnItsFirstFrame) {
  Build({"a"}, {"x"}, {});
  // The scene is loaded directly because the "start" step also runs a frame, and the state before
  // that frame is what the next two checks look at.
  ASSERT_TRUE(Scenes::System().LoadNow("Boot"));
  EXPECT_FALSE(Network().Initialised());
  EXPECT_EQ(Loads(), "r:x i:a") << "the boot scene's own load asks for both";
  Frames(1);
  EXPECT_TRUE(Network().Initialised());
  ASSERT_TRUE(AdsScript::Instance());
  // The controller's node sits in the kept scene, which is why loading Level does not remove it.
  EXPECT_TRUE(AdsScript::Instance()->GetNode().GetScene()->IsKeptScene());
  Step("load Level");
  EXPECT_TRUE(AdsScript::Instance()) << "the controller lives through the load";
}

TEST_F(AdsScriptFixture, AnEmptyIdListSaysHowToMendItAndRequestsNothing) {
  Build({}, {"x"}, {});
  Step("start");
  // The empty interstitial list does not hold back the rewarded request.
  EXPECT_EQ(Loads(), "r:x");
  EXPECT_TRUE(Log::Contains("AdsScript on 'Ads': interstitialAdUnitIds is empty; author at least one ad-unit id "
                            "(content/ads/network.json lists them)"));
}

}  // namespace
}  // namespace rr::test
