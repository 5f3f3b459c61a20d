// Instant replays of a shipped level: the autopilot plays a wave, the replay runs the recording
// again in the same process and must reach the very same scene, leaving the store as it was.
#include <gtest/gtest.h>

#include "platform/engine/Json.h"

#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <sstream>

#include "combat/TQ_Enemy.h"
#include "combat/TQ_WaveManager.h"
#include "core/TQ_GamePlayManager.h"
#include "vehicle/TQ_PlayerManager.h"
#include "hud/InstantReplay.h"
#include "hud/ReplayControls.h"
#include "hud/TQ_UIManager.h"
#include "audio/GameAudioFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiSystem.h"
#include "demo/Autopilot.h"
#include "platform/app/FramePump.h"
#include "platform/content/Resources.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneSystem.h"
#include "platform/tools/ReplaySystem.h"
#include "platform/tools/SceneDump.h"
#include "support/TempContent.h"

namespace rr::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

std::string FileBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool LogHas(std::string_view part) {
  for (const LogLine& l : Log::Captured())
    if (l.text.find(part) != std::string::npos) return true;
  return false;
}

// True while a voice plays `clip` (a main clip or a one-shot).
bool Sounds(const std::string& clip) {
  const std::vector<std::string> now = PlayingClipNames();
  return std::find(now.begin(), now.end(), clip) != now.end();
}

// Where the wave stands: every zombie's place and health, the vehicle's place, health and armour
// (cheaper than a whole dump, and as telling of a replay that went another way).
std::string WaveState(Engine& engine) {
  std::ostringstream out;
  for (TQ_Enemy* zombie : engine.FindAll<TQ_Enemy>()) {
    const glm::vec3 p = zombie->GetNode().Position();
    out << p.x << ' ' << p.y << ' ' << p.z << ' ' << zombie->hp << '\n';
  }
  if (TQ_GamePlayManager* game = TQ_GamePlayManager::Instance())
    if (TQ_PlayerManager* car = game->playerVehicle.Get()) {
      const glm::vec3 p = car->GetNode().Position();
      out << p.x << ' ' << p.y << ' ' << p.z << ' ' << car->hp << ' ' << car->armor << '\n';
    }
  return out.str();
}

// The played level, as the engine holds it (the scene kept across loads is not part of a wave).
nlohmann::json LevelDump(Engine& engine) { return SceneDump::Build(engine)["scenes"][0]; }

struct ReplayedWave : ::testing::Test {
  ReplayedWave() {
    Resources::SetContentDirectory(std::string(RR_SOURCE_DIR) + "/content");
    Input::Main().LoadConfig(Resources::ContentDirectory() + "/input/axes.json");
    Prefs::Open(data.Path());
    Prefs::SetInt("Currency", 1234);
    Log::StartCapture();
    engine = std::make_unique<Engine>();
    engine->AddSystem<FramePump>(nullptr);  // as the app has it: each frame's input edges, live ones too
    PhysicsSystem::Install(*engine);
    replay = &ReplaySystem::Install(*engine);
    Autopilot::Install(*engine);
    AudioSystem::Init(true);  // the silent back end, whose voices a test can see
    AudioListener::Reset();
    Random::Seed(4242);
  }
  ~ReplayedWave() override {
    engine.reset();
    AudioListener::Reset();
    Log::StopCapture();
    Prefs::Close();
  }
  // Loads a level as the game does (in a frame) and lets the autopilot play it.
  void Play(const std::string& scene, int frames) {
    Scenes::System().Load(scene);
    for (int i = 0; i < frames; ++i) engine->RunShownFrame(kFrame);
  }
  // Shown frames until the replay stands in `state` (at most `limit`).
  bool RunUntil(ReplaySystem::State state, int limit = 20000) {
    for (int i = 0; i < limit && replay->GetState() != state; ++i) engine->RunShownFrame(kFrame);
    return replay->GetState() == state;
  }
  TempContent data;
  std::unique_ptr<Engine> engine;
  ReplaySystem* replay = nullptr;
};

TEST_F(ReplayedWave, TheReplayReachesThePlaysFinalStateAndLeavesTheStoreAlone) {
  Play("Highway", 1500);
  TQ_WaveManager* waves = TQ_WaveManager::Instance();
  ASSERT_NE(waves, nullptr);
  ASSERT_GE(waves->killedEnemies, 1) << "the autopilot killed within the recorded frames";
  const int kills = waves->killedEnemies;
  const nlohmann::json played = LevelDump(*engine);
  const auto storeBefore = Prefs::Store()->Entries();
  const std::string fileBefore = FileBytes(Prefs::Store()->FilePath());
  const std::size_t frames = replay->Tape().Frames();
  EXPECT_EQ(frames, 1500u);
  EXPECT_LT(replay->Tape().Bytes(), frames * 12) << "a few bytes a frame";

  ASSERT_TRUE(replay->Start());
  ASSERT_TRUE(RunUntil(ReplaySystem::State::Ended));
  EXPECT_EQ(replay->Position(), frames);
  EXPECT_EQ(TQ_WaveManager::Instance()->killedEnemies, kills);
  const nlohmann::json replayed = LevelDump(*engine);
  EXPECT_TRUE(played == replayed) << "first difference: " << nlohmann::json::diff(played, replayed).dump().substr(0, 600);
  EXPECT_FALSE(LogHas("Replay drifted"));

  replay->Exit();
  EXPECT_FALSE(replay->Replaying());
  EXPECT_TRUE(LevelDump(*engine) == played) << "handed back as the play left it";
  const auto storeAfter = Prefs::Store()->Entries();
  ASSERT_EQ(storeAfter.size(), storeBefore.size());
  for (std::size_t i = 0; i < storeBefore.size(); ++i) {
    EXPECT_EQ(storeAfter[i].key, storeBefore[i].key);
    EXPECT_TRUE(storeAfter[i].value == storeBefore[i].value) << storeBefore[i].key;
  }
  EXPECT_EQ(Prefs::GetInt("Currency"), 1234 + 0 * kills) << "coins as the play left them";
  EXPECT_EQ(FileBytes(Prefs::Store()->FilePath()), fileBefore) << "the store's file is byte for byte the same";

  // Play goes on after it and is recorded on: the tape now runs past the replay.
  engine->RunShownFrame(kFrame);
  EXPECT_EQ(replay->Tape().Frames(), frames + 1);
}

TEST_F(ReplayedWave, SpeedRunsRecordedFramesPerShownFrameAndExitSkipsToTheEnd) {
  Play("Highway", 240);
  ASSERT_TRUE(replay->Start());
  engine->RunShownFrame(kFrame);  // opens the scene again: the first recorded frame
  ASSERT_EQ(replay->GetState(), ReplaySystem::State::Playing);
  EXPECT_EQ(replay->Position(), 1u);
  struct Case {
    float speed;
    int shown;
    std::size_t frames;
  };
  for (Case c : {Case{4.0f, 5, 20}, Case{0.25f, 8, 2}, Case{2.0f, 3, 6}, Case{0.5f, 4, 2}, Case{1.0f, 3, 3}}) {
    replay->SetSpeed(c.speed);
    const std::size_t at = replay->Position();
    for (int i = 0; i < c.shown; ++i) engine->RunShownFrame(kFrame);
    EXPECT_EQ(replay->Position() - at, c.frames) << "at " << c.speed << "x";
  }
  replay->SetPaused(true);
  const std::size_t held = replay->Position();
  for (int i = 0; i < 10; ++i) engine->RunShownFrame(kFrame);
  EXPECT_EQ(replay->Position(), held) << "paused";

  replay->Exit();  // mid-way: what is left runs quickly, then the play's scene is back
  ASSERT_TRUE(RunUntil(ReplaySystem::State::Off, 10));
  EXPECT_EQ(replay->Position(), 240u);
  EXPECT_TRUE(Log::Contains("Replay ended"));
}

TEST_F(ReplayedWave, AReplayThatLeavesItsRecordingSaysSoAndGoesToTheGarage) {
  Play("Highway", 240);
  ASSERT_TRUE(replay->Start());
  for (int i = 0; i < 30; ++i) engine->RunShownFrame(kFrame);
  Random::Value();  // something outside the recording draws: the replay cannot follow it any more
  replay->Exit();
  ASSERT_TRUE(RunUntil(ReplaySystem::State::Off, 10));
  EXPECT_TRUE(LogHas("Replay drifted from the recording at frame 30"));
  EXPECT_TRUE(LogHas("back to the garage"));
}

TEST_F(ReplayedWave, ARecordingOfAnotherLevelOrSeedIsRefused) {
  Play("Highway", 120);
  const ReplayTape highway = replay->Tape();
  Play("Farm", 60);
  EXPECT_FALSE(replay->Start(highway));
  EXPECT_TRUE(Log::Contains("Replay refused: the recording is of Highway, the scene on screen is Farm"));
  Random::Seed(99);
  Play("Highway", 60);
  EXPECT_FALSE(replay->Start(highway));
  EXPECT_TRUE(LogHas("it started from another random seed"));
  EXPECT_FALSE(replay->Replaying());
  EXPECT_TRUE(replay->Start()) << "its own recording it takes";
}

// The player's hands during a replay: what they do lands in a shown frame's live input, after its
// edges were cleared, as the window's events do.
struct LiveHands : EngineSystem {
  std::function<void(Input&)> next;
  void BeginShownFrame() override {
    if (next) next(Input::Live());
    next = {};
  }
};

void LiveFrame(Engine& engine, std::function<void(Input&)> hands) {
  engine.GetSystem<LiveHands>()->next = std::move(hands);
  engine.RunShownFrame(kFrame);
}

// The player's own click on a replay control: through the live input and the live canvases only.
bool ClickLive(Engine& engine, const std::string& caption) {
  for (const HitTarget& t : UiSystem::Ensure().LiveTargets()) {
    auto* button = dynamic_cast<Button*>(t.widget.Get());
    TextLabel* label = button ? button->GetNode().FindInChildren<TextLabel>() : nullptr;
    if (!label || label->text != caption) continue;
    const glm::vec2 at = (t.rect.min + t.rect.max) * 0.5f;
    LiveFrame(engine, [at](Input& in) {
      in.MovePointer(at);
      in.PressKey(KeyCode::Mouse0);
    });
    LiveFrame(engine, [](Input& in) { in.ReleaseKey(KeyCode::Mouse0); });
    return true;
  }
  return false;
}

TEST_F(ReplayedWave, TheResultPanelsReplayRunsUnderItsOwnControlsAndExitReturnsToIt) {
  engine->AddSystem<LiveHands>();
  Play("Highway", 0);
  for (int i = 0; i < 12000 && !LogHas("Finished Game With"); ++i) engine->RunShownFrame(kFrame);
  for (int i = 0; i < 10; ++i) engine->RunShownFrame(kFrame);
  TQ_UIManager* hud = engine->FindFirst<TQ_UIManager>();
  ASSERT_NE(hud, nullptr);
  Node* panel = hud->waveOver.Get() && hud->waveOver->ActiveInHierarchy() ? hud->waveOver.Get() : hud->gameOver.Get();
  ASSERT_TRUE(panel && panel->ActiveInHierarchy()) << "a result panel shows";
  InstantReplay* button = panel->FindInChildren<InstantReplay>();
  ASSERT_NE(button, nullptr) << "the result panel has its REPLAY";
  button->Play();
  engine->RunShownFrame(kFrame);
  ASSERT_NE(engine->FindFirst<ReplayControls>(), nullptr) << "the replay's controls are up";
  EXPECT_TRUE(replay->Replaying());
  for (int i = 0; i < 60; ++i) engine->RunShownFrame(kFrame);
  ASSERT_TRUE(ClickLive(*engine, "4x"));
  EXPECT_EQ(replay->Speed(), 4.0f);
  ASSERT_TRUE(ClickLive(*engine, "PAUSE"));
  EXPECT_TRUE(replay->Paused());
  ASSERT_TRUE(ClickLive(*engine, "PLAY")) << "the pause button now reads PLAY";
  EXPECT_FALSE(replay->Paused());
  ASSERT_TRUE(ClickLive(*engine, "PAUSE"));
  LiveFrame(*engine, [](Input& in) { in.PressKey(KeyCode::Escape); });  // EXIT REPLAY from the keyboard
  LiveFrame(*engine, [](Input& in) { in.ReleaseKey(KeyCode::Escape); });
  ASSERT_TRUE(RunUntil(ReplaySystem::State::Off, 200));
  engine->RunShownFrame(kFrame);
  EXPECT_EQ(engine->FindFirst<ReplayControls>(), nullptr) << "the controls closed";
  hud = engine->FindFirst<TQ_UIManager>();
  ASSERT_NE(hud, nullptr);
  EXPECT_TRUE((hud->waveOver.Get() && hud->waveOver->ActiveInHierarchy()) ||
              (hud->gameOver.Get() && hud->gameOver->ActiveInHierarchy()))
      << "back on the result panel";
  EXPECT_FALSE(LogHas("Replay drifted"));
}

TEST_F(ReplayedWave, PausedTheReplayHoldsItsSoundsAndPlayGivesThemBack) {
  Play("Highway", 300);
  ASSERT_TRUE(Sounds("engine")) << "the vehicle's engine drones in play";
  ASSERT_TRUE(replay->Start());
  for (int i = 0; i < 250; ++i) engine->RunShownFrame(kFrame);  // past the count-down
  ASSERT_TRUE(Sounds("engine")) << "and in the replay";
  replay->SetPaused(true);
  for (int i = 0; i < 10; ++i) engine->RunShownFrame(kFrame);
  EXPECT_FALSE(Sounds("engine")) << "held with the replay";
  replay->SetPaused(false);
  engine->RunShownFrame(kFrame);
  EXPECT_TRUE(Sounds("engine")) << "back when it plays on";
  EXPECT_FALSE(AudioListener::Paused());

  // The game's own pause (its menu, an advert) is what playing on gives back, and an exit while
  // held lets the sounds go as well.
  AudioListener::SetPaused(true);
  replay->SetPaused(true);
  replay->SetPaused(false);
  EXPECT_TRUE(AudioListener::Paused()) << "the game had paused its sounds itself";
  AudioListener::SetPaused(false);
  replay->SetPaused(true);
  replay->Exit();
  EXPECT_FALSE(AudioListener::Paused());
  ASSERT_TRUE(RunUntil(ReplaySystem::State::Off, 10));
  EXPECT_FALSE(LogHas("Replay drifted"));
}

TEST_F(ReplayedWave, TheControlsClickAndAReplayClickedThroughPlaysBackAsThePlayWent) {
  engine->AddSystem<LiveHands>();
  Play("Highway", 420);  // into the wave: the zombies walk, drawn at random places
  const std::string played = WaveState(*engine);
  ASSERT_NE(played.find('\n'), played.rfind('\n')) << "zombies are out";
  ASSERT_TRUE(replay->Start());
  ReplayControls::Open(*replay);
  for (int i = 0; i < 20; ++i) engine->RunShownFrame(kFrame);
  // Held, the replay runs no frame, so each click is still sounding when looked at (the silent
  // back end's clock goes with the replayed frames: at 4x a click would be over at once).
  for (const char* caption : {"PAUSE", "2x", "4x", "0.5x", "PLAY"}) {
    ASSERT_TRUE(ClickLive(*engine, caption)) << caption;
    EXPECT_TRUE(Sounds("click")) << caption << " clicks";
    for (int i = 0; i < 12; ++i) engine->RunShownFrame(kFrame);
  }
  ASSERT_TRUE(ClickLive(*engine, "4x"));
  EXPECT_EQ(replay->Speed(), 4.0f);
  ASSERT_TRUE(RunUntil(ReplaySystem::State::Ended));
  EXPECT_FALSE(LogHas("Replay drifted")) << "the clicks drew none of the game's random numbers";
  EXPECT_EQ(WaveState(*engine), played);
}

}  // namespace
}  // namespace rr::test
