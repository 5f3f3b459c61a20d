/*
 * Tests the music that plays on across scene changes. The fixture writes a build list, four scenes
 * and a wave list into temporary content; Start and Load move between the scenes, and the tests
 * look at the source of the one manager that survives. A wave chosen with TQ_API::SetWave takes
 * effect at the next scene change, so the tests select first and load afterwards.
 */
#include "GameAudioFixture.h"

#include "audio/TQ_SoundtrackManager.h"
#include "core/TQ_API.h"
#include "platform/audio/AudioListener.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneSystem.h"
#include "support/TempContent.h"

namespace rr::test {
namespace {

// Build list: Boot (0), Menu (1), Level (2), Other (3). Every scene carries a soundtrack manager
// (the one from the boot scene survives); waves 0 and 1 share clip "tune", wave 2 has "hit",
// wave 3 has none.
struct Soundtrack : GameAudio {
  // A test can write a file again before it calls Start to replace a scene or the wave list from
  // SetUp.
  TempContent content;

  void SetUp() override {
    GameAudio::SetUp();
    Prefs::OpenInMemory();
    content.Write("build.json", R"({"format":1,"scenes":["Boot","Menu","Level","Other"]})");
    // Registered before any scene loads, because the wave list refers to the clip by name.
    Clip("tune", 5);
    for (const char* scene : {"Boot", "Menu", "Level", "Other"}) Scene(scene, true);
    content.Write("assets/TQ_Waves.json", R"({"format":1,"type":"TQ_Waves","wave":[
      {"sceneName":"Level","soundtrack":"tune"}, {"sceneName":"Level","soundtrack":"tune"},
      {"sceneName":"Other","soundtrack":"hit"}, {"sceneName":"Other","soundtrack":null}]})");
    Prefs::SetInt("NextWaveIndex", 3);
  }
  void TearDown() override {
    Prefs::Close();
    GameAudio::TearDown();
  }
  // Without a source the manager stands alone on its node. The source's JSON ends in its own
  // comma, so the component list stays valid either way.
  void Scene(const std::string& name, bool withSource, const std::string& defaultClip = "click") {
    std::string source = withSource ? R"({"type":"AudioSourceComponent","group":"music","loop":true,"playOnEnable":false},)" : "";
    content.Write("scenes/" + name + ".json", R"({"format":1,"nodes":[{"name":"Music","components":[)" + source +
                                                  R"({"type":"TQ_SoundtrackManager","defaultClip":")" + defaultClip + R"("}]}]})");
  }
  // Two frames let the scene change finish and a newly arrived second manager remove itself before
  // the test looks.
  void Load(const std::string& scene) {
    ASSERT_TRUE(Scenes::Load(scene));
    Frames(2);
  }
  void Start(const std::string& scene) {
    ASSERT_TRUE(Scenes::System().LoadNow(scene));
    Frames(2);
  }
  std::vector<TQ_SoundtrackManager*> Managers() { return engine.FindAll<TQ_SoundtrackManager>(); }
  // Each call also checks that exactly one manager is left, so tests that read the music verify
  // the removal of duplicates along the way.
  AudioSourceComponent& Music() {
    auto all = Managers();
    EXPECT_EQ(all.size(), 1u);
    return *all.front()->GetNode().Get<AudioSourceComponent>();
  }
  std::string ClipName() { return Music().Clip() ? Music().Clip()->name : "(none)"; }
};

TEST_F(Soundtrack, BootPlaysTheDefaultClipAndLaterScenesTheSelectedWavesMusic) {
  Start("Boot");
  EXPECT_EQ(ClipName(), "click");
  EXPECT_TRUE(Music().IsPlaying());
  EXPECT_TRUE(Music().GetNode().GetScene()->IsKeptScene());

  TQ_API::SetWave(2);
  Load("Menu");
  EXPECT_EQ(ClipName(), "hit");
  TQ_API::SetWave(0);
  Frames(5);
  EXPECT_EQ(ClipName(), "hit") << "selecting another wave changes nothing until the next scene change";
  Load("Level");
  EXPECT_EQ(ClipName(), "tune");
  Load("Boot");
  EXPECT_EQ(ClipName(), "click");
}

// The unchanged voice shows that the source was not started again, and the growing time that it
// kept its place. From the first load to the last check only ten frames pass, 0.2 s of a 5 s clip,
// so looping cannot turn the time back.
TEST_F(Soundtrack, TheSameClipGoesOnWithoutARestart) {
  Start("Boot");
  TQ_API::SetWave(0);
  Load("Menu");
  ASSERT_EQ(ClipName(), "tune");
  const int voice = Music().Source().Voice();
  Frames(6);
  const double before = Music().Time();
  TQ_API::SetWave(1);  // another wave, the same music
  Load("Level");
  EXPECT_EQ(Music().Source().Voice(), voice);
  EXPECT_GT(Music().Time(), before) << "played on from where it was";
}

TEST_F(Soundtrack, ALaterManagerRemovesItselfAndTheFirstPlaysOn) {
  Start("Menu");
  AudioSourceComponent* first = &Music();
  const int voice = first->Source().Voice();
  ASSERT_NE(voice, 0);
  Load("Level");  // carries its own manager, gone after its first frame
  EXPECT_EQ(Managers().size(), 1u);
  EXPECT_EQ(&Music(), first);
  EXPECT_EQ(first->Source().Voice(), voice) << "not interrupted";
  // The surviving manager lives in the kept scene, so a "Music" node in the active scene could
  // only be the newcomer's.
  EXPECT_EQ(engine.ActiveScene()->Find("Music"), nullptr);
}

TEST_F(Soundtrack, AWaveWithoutMusicLeavesTheMusicAsItIs) {
  Start("Boot");
  TQ_API::SetWave(3);
  Prefs::SetInt("NextWaveIndex", 3);
  Load("Other");
  EXPECT_EQ(ClipName(), "click");
  EXPECT_TRUE(Music().IsPlaying());
}

TEST_F(Soundtrack, AnEmptyWaveListIsReportedAndTheMusicLeftAsItIs) {
  content.Write("assets/TQ_Waves.json", R"({"format":1,"type":"TQ_Waves","wave":[]})");
  Start("Boot");
  Load("Menu");
  EXPECT_EQ(ClipName(), "click");
  EXPECT_TRUE(Log::Contains("TQ_SoundtrackManager: no wave -1 in the wave list \"TQ_Waves\"; the music is left as it is."));
}

// One report comes from the manager's own start in Boot and one from the change to Menu. Menu's
// manager does have a source, but it removes itself as the later one.
TEST_F(Soundtrack, AMissingSourceIsReportedAtEveryCheck) {
  Scene("Boot", false);
  Start("Boot");
  Load("Menu");
  EXPECT_EQ(Log::Count("Audio Source of the Music is missing!"), 2);
}

TEST_F(Soundtrack, AManagerThatTakesOverLaterWaitsForTheNextSceneChange) {
  Start("Boot");
  // Removes the survivor, so the manager added below becomes the only one, though not the first.
  // The frame lets the destruction take effect.
  engine.Destroy(Managers().front()->GetNode());
  Frames(1);
  ASSERT_TRUE(Managers().empty());
  Node& late = engine.CreateNode("Late");
  auto& source = late.Add<AudioSourceComponent>();
  source.SetPlayOnEnable(false);
  late.Add<TQ_SoundtrackManager>().defaultClip = AudioClips::Get("click");
  Frames(2);
  EXPECT_FALSE(source.IsPlaying()) << "only the first manager plays at its own start";
  TQ_API::SetWave(2);
  // The late manager now outlives the scene change, and the one Menu brings along gives way to it.
  // That is why `source` can still be used below.
  Load("Menu");
  EXPECT_EQ(Managers().size(), 1u);
  EXPECT_EQ(Managers().front()->GetNode().Name(), "Late");
  EXPECT_EQ(source.Clip()->name, "hit");
}

TEST_F(Soundtrack, TheAuthoredManagerFeedsTheMusicGroupUnderTheVolumeSettings) {
  // Boot is emptied so that no manager from a scene competes with the template's. The content
  // directory moves to the game's own only after Start, which needs the temporary scenes.
  content.Write("scenes/Boot.json", R"({"format":1,"nodes":[]})");
  Start("Boot");
  Resources::SetContentDirectory(std::string(RR_SOURCE_DIR) + "/content");
  Engine::Current().Instantiate(*Resources::Template("SoundtrackManager"));
  Frames(2);
  AudioSourceComponent& music = Music();
  EXPECT_EQ(ClipName(), "music");
  EXPECT_TRUE(music.Loop());
  Mixer::SetParameter("musicVolume", -20);  // the options' music level
  Mixer::SetParameter("sfxVolume", -80);    // effects have no say
  AudioListener::SetVolume(0.5f);           // the master volume
  Frames(1);
  // The source's 0.8, a tenth for -20 dB and the halved master volume multiply to 0.04. If the
  // effects level counted too, its -80 dB would leave a ten-thousandth of that.
  EXPECT_NEAR(AudioSystem::NullBackend()->HeardGain(music.Source().Voice()), 0.8f * 0.1f * 0.5f, 1e-4);
}

}  // namespace
}  // namespace rr::test
