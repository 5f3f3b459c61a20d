// Whole runs of the application in this process: a play script drives a small car, the run is
// recorded, and the recording replayed reaches the same dump.
#include <gtest/gtest.h>

#include "platform/engine/Json.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ToolsFixture.h"
#include "platform/app/App.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeBuilder.h"
#include "platform/input/DrivingControls.h"
#include "platform/vehicles/VehicleController.h"
#include "platform/vehicles/VehicleManager.h"
#include "support/TempContent.h"

namespace rr::test {

// A car reduced to what replays must reproduce: speed and heading from the driving input,
// a little randomness from the shared generator, and a trail of where it turned.
class ToyCar : public Component {
  RR_TYPE(ToyCar)
 public:
  float speed = 0.0f;
  float heading = 0.0f;
  float wobble = 0.0f;
  int turns = 0;
  void EveryFrame() override {
    DrivingInput d = ReadDrivingInput();
    const float dt = Time::Delta();
    speed += (d.throttle * 8.0f - d.brake * 12.0f - speed * 0.1f) * dt;
    heading += d.steer * speed * 10.0f * dt;
    if (d.steer != 0.0f) ++turns;
    wobble = Random::Range(-0.01f, 0.01f);
    GetNode().SetLocalEulerAngles({0.0f, heading, 0.0f});
    GetNode().Translate({wobble, 0.0f, speed * dt});
  }
};
void ToyCar::Describe(TypeBuilder<ToyCar>& t) {
  t.Field("speed", &ToyCar::speed).Field("heading", &ToyCar::heading).Field("wobble", &ToyCar::wobble).Field("turns", &ToyCar::turns);
}
RR_REGISTER(ToyCar)

// Puts the demo car of the vehicle package on the road as the player's, at its first frame.
class PlayerCarSpawner : public Component {
  RR_TYPE(PlayerCarSpawner)
 public:
  Handle<Node> vehicle;
  void FirstFrame() override {
    auto* controller = vehicle ? vehicle->Get<VehicleController>() : nullptr;
    ASSERT_NE(controller, nullptr) << "the spawner's vehicle template has a VehicleController";
    VehicleManager::Instance().Spawn(*controller, GetNode().Position(), glm::quat(1, 0, 0, 0), true, true, true);
  }
};
void PlayerCarSpawner::Describe(TypeBuilder<PlayerCarSpawner>& t) { t.Field("vehicle", &PlayerCarSpawner::vehicle); }
RR_REGISTER(PlayerCarSpawner)

namespace {

std::string Read(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct ReplayRun : ::testing::Test {
  ReplayRun() {
    std::filesystem::copy(std::string(RR_SOURCE_DIR) + "/content", content.Path(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    content.Write("build.json", R"({"format":1,"scenes":["Road"]})");
    content.Write("scenes/Road.json", R"({"format":1,"nodes":[
      {"name":"Ground","position":[0,-0.5,0],"components":[{"type":"BoxCollider","size":[400,1,400]}]},
      {"name":"Spawner","position":[0,0.2,0],"components":[{"type":"PlayerCarSpawner","vehicle":"template:DemoCar"}]},
      {"name":"Toy","components":[{"type":"ToyCar"}]}]})");
    content.Write("drive.play",
                  "drive 1 0 0\nwait 60\nhold RightArrow 15\ndrive 0.5 0 -0.6\nwait 40\n"
                  "drive 0 1 0\nwait until \"never said\" 15\n");
  }
  ~ReplayRun() override {
    Log::SetEcho(false);
    FreshInput();
  }
  int Run(std::vector<std::string> extra, const AppHooks& hooks = {}) {
    FreshInput();
    std::vector<std::string> args = {"rotten-road", "--headless", "--content", content.Path(), "--data-dir",
                                     content.Path() + "/data", "--seed", "7", "--frames", "300"};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    int status = RunApp(static_cast<int>(argv.size()), argv.data(), hooks);
    Log::SetEcho(false);
    return status;
  }
  std::string At(const std::string& rel) const { return content.Path() + "/" + rel; }
  TempContent content;
};

TEST_F(ReplayRun, ARecordedDrivingRunReplaysToTheSameDump) {
  // The script's last wait times out: the run fails (status 1), and still records and dumps.
  EXPECT_EQ(Run({"--play", At("drive.play"), "--record", At("rec.play"), "--dump", At("a.json")}), 1);
  EXPECT_EQ(Run({"--play", At("rec.play"), "--dump", At("b.json")}), 0);
  std::string a = Read(At("a.json")), b = Read(At("b.json"));
  auto dump = nlohmann::json::parse(a);
  const auto& nodes = dump["scenes"][0]["content"]["nodes"];
  ASSERT_EQ(nodes.size(), 5u) << "ground, spawner, toy, the vehicle manager and the car";
  const auto& toy = nodes[2];
  EXPECT_GT(toy["position"][2].get<float>(), 1.0f) << "the toy drove";
  EXPECT_GT(toy["components"][0]["turns"].get<int>(), 20) << "and turned";
  const auto* car = &nodes[3];
  if ((*car)["name"] != "DemoCar") car = &nodes[4];
  ASSERT_EQ((*car)["name"], "DemoCar");
  EXPECT_GT((*car)["position"][2].get<float>(), 1.0f) << "the vehicle drove forward";
  EXPECT_GT(std::abs((*car)["position"][0].get<float>()), 0.05f) << "and steered";
  EXPECT_EQ(dump["frame"], 131) << "the failed wait ended the run at its limit";
  EXPECT_EQ(a, b);

  // The comparison notices a changed input.
  std::string rec = Read(At("rec.play"));
  size_t at = rec.find("axis LeftX -0.6 1");
  ASSERT_NE(at, std::string::npos) << rec;
  rec.replace(at, 17, "axis LeftX -0.7 1");
  content.Write("rec2.play", rec);
  EXPECT_EQ(Run({"--play", At("rec2.play"), "--dump", At("c.json")}), 0);
  EXPECT_NE(Read(At("c.json")), a);
}

// Headless, only a play script (screenshots, dumps, clicks) or a dump looks at the frames; a run
// with neither is one nobody watches, and may leave undone what only the eye would see.
TEST_F(ReplayRun, AHeadlessRunIsUnseenUnlessAScriptOrADumpLooks) {
  content.Write("short.play", "wait 1\n");
  struct Case {
    std::vector<std::string> extra;
    bool unseen;
  };
  for (const Case& c : {Case{{}, true}, Case{{"--dump", At("d.json")}, false}, Case{{"--play", At("short.play")}, false}}) {
    std::optional<bool> unseen;
    AppHooks hooks;
    hooks.engineReady = [&](Engine& engine, const AppOptions&) { unseen = engine.Unseen(); };
    std::vector<std::string> extra = c.extra;
    extra.insert(extra.end(), {"--frames", "2"});
    Run(extra, hooks);
    ASSERT_TRUE(unseen.has_value());
    EXPECT_EQ(*unseen, c.unseen) << (c.extra.empty() ? "headless alone" : c.extra[0]);
  }
}

TEST_F(ReplayRun, ABadScriptStopsTheRunBeforeItStarts) {
  content.Write("bad.play", "wait 2\npress Nowhere\n");
  EXPECT_EQ(Run({"--play", At("bad.play"), "--dump", At("never.json")}), 2);
  EXPECT_FALSE(std::filesystem::exists(At("never.json")));
}

}  // namespace
}  // namespace rr::test
