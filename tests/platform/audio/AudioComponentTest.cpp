/*
 * Runs audio components inside an engine on the null back end and reads the gain each voice would
 * be heard at. Nodes supply the positions of sources and listener, and running a frame carries
 * moved nodes over to the audio side. The tests also cover loading fields by name, one-shot child
 * nodes that remove themselves, and control by message. The audio system, listener and clip
 * directory are global, so the fixture sets them up before each test.
 */
#include <gtest/gtest.h>

#include "platform/engine/Json.h"

#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioFrameSystem.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioListenerComponent.h"
#include "platform/audio/AudioOneShot.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace rr {
namespace {

/// Field assignment as content loading does it; these fields defer nothing.
class DirectLoad : public LoadContext {
 public:
  void DeferReference(const std::string&, const std::string&, std::function<std::string(const ResolvedRef&)>) override {}
};

// Writes one field through the component's reflected type and returns the error text, empty on
// success. An unknown field fails the test but still returns, so the null FieldInfo is never
// dereferenced.
std::string WriteField(Component& c, const std::string& field, const nlohmann::json& value) {
  DirectLoad ctx;
  const FieldInfo* f = c.Type()->FindField(field);
  EXPECT_NE(f, nullptr) << field;
  return f ? f->write(&c, value, ctx, "/" + field) : "no field";
}

class AudioComponents : public testing::Test {
 protected:
  void SetUp() override {
    AudioSystem::Init(true);
    AudioListener::Reset();
    AudioClips::SetContentDirectory(std::filesystem::path(RR_SOURCE_DIR) / "content");
    Log::StartCapture();
    engine.CreateNode("ear").Add<AudioListenerComponent>();
  }
  void TearDown() override {
    Log::StopCapture();
    AudioListener::Reset();
  }
  // At the default step, 50 frames make one second of sound.
  void Frames(int n, float dt = 0.02f) {
    for (int i = 0; i < n; ++i) engine.RunFrame(dt);
  }
  // Reads the voice of the main clip, and works only while the null back end is installed.
  static float Heard(const AudioSourceComponent& s) {
    return AudioSystem::NullBackend()->HeardGain(s.Source().Voice());
  }
  Engine engine;
};

TEST_F(AudioComponents, ASourceFollowsItsNodeAndTheListenerFollowsItsNode) {
  Node& emitter = engine.CreateNode("emitter");
  emitter.SetPosition({0, 0, 40});
  auto& s = emitter.Add<AudioSourceComponent>();
  s.SetClip(AudioClips::Get("engine"));
  s.SetLoop(true);
  s.SetSpatialBlend(1);
  s.SetDistanceRange(10, 100);
  s.Play();
  // The gain is minimum distance over distance, 10 / 40 = 0.25, and is right before any frame has
  // run, so the source already has its node's position when it starts.
  EXPECT_NEAR(Heard(s), 0.25f, 1e-5);
  emitter.SetPosition({0, 0, 5});
  Frames(1);
  // 5 m is inside the minimum distance of 10, where the gain stays at 1.
  EXPECT_NEAR(Heard(s), 1.0f, 1e-5);
  engine.Scenes()[0]->Find("ear")->SetPosition({0, 0, -75});  // 80 m away now
  Frames(1);
  // 10 / 80 = 0.125: moving the listener's node counts as much as moving the source.
  EXPECT_NEAR(Heard(s), 0.125f, 1e-5);
  // No test here adds this system by hand, yet the positions above depend on a frame passing them
  // on.
  EXPECT_NE(engine.GetSystem<AudioFrameSystem>(), nullptr);
}

TEST_F(AudioComponents, AuthoredFieldsLoadByNameAndPlayOnEnable) {
  // The node is built outside the engine so that its fields are all set before it goes live, as
  // for authored content.
  auto node = Node::Make("music");
  auto& s = node->Add<AudioSourceComponent>();
  EXPECT_EQ(WriteField(s, "clip", "music"), "");
  EXPECT_EQ(WriteField(s, "group", "music"), "");
  EXPECT_EQ(WriteField(s, "loop", true), "");
  EXPECT_EQ(WriteField(s, "volume", 0.5), "");
  // A refused value must leave the field as it was: the live source below still has the music
  // group and the music clip.
  EXPECT_EQ(WriteField(s, "group", "voices"),
            "expected a mixer group: \"master\", \"music\" or \"effects\" (also \"sfx\"), got \"voices\"");
  EXPECT_NE(WriteField(s, "clip", "no-such-clip").find("Audio clip \"no-such-clip\" not found"), std::string::npos);
  EXPECT_EQ(WriteField(s, "clip", 3), "expected an audio clip name (a string such as \"click\") or null");
  EXPECT_TRUE(Log::Captured().empty());  // the loader reports field errors, with the file

  // Entering the scene enables the component, and that starts the clip; nothing here calls Play.
  Node& live = engine.AddToScene(node);
  auto* playing = live.Get<AudioSourceComponent>();
  EXPECT_TRUE(playing->IsPlaying());
  EXPECT_EQ(playing->Clip()->name, "music");
  EXPECT_EQ(playing->Source().Group(), MixerGroup::Music);
  EXPECT_FLOAT_EQ(Heard(*playing), 0.5f);
  EXPECT_EQ(s.Type()->FindField("clip")->read(playing), "music");

  Node& copy = engine.Instantiate(live);  // clones carry the fields and play on their own
  EXPECT_TRUE(copy.Get<AudioSourceComponent>()->IsPlaying());
  // The clip pointers are equal, so the copy shares the sound data while having a playing state of
  // its own.
  EXPECT_EQ(copy.Get<AudioSourceComponent>()->Clip(), playing->Clip());

  live.SetActive(false);  // disabling stops it
  EXPECT_FALSE(playing->IsPlaying());
}

TEST_F(AudioComponents, OneShotSourceIsAPositionalChildThatRemovesItselfWhenDone) {
  Node& car = engine.CreateNode("car");
  car.SetPosition({3, 0, 4});
  AudioClipPtr hit = AudioClips::Get("hit");  // 0.3 s
  // The first flag makes the source loop and the second starts it at once; "later" below passes
  // false for the second and stays silent.
  auto& s = CreateOneShotSource(car, "crash", 2, 50, 0.8f, hit, false, true, true);
  ASSERT_EQ(car.ChildCount(), 1u);
  EXPECT_EQ(car.Child(0).Name(), "crash");
  EXPECT_TRUE(s.IsPlaying());
  EXPECT_EQ(s.Group(), MixerGroup::Effects);
  EXPECT_EQ(s.Source().Position(), glm::vec3(3, 0, 4));
  // The car is at (3, 0, 4), so 5 m from the ear at the origin, and the expected gain is 0.8 * 2 /
  // 5 = 0.32.
  EXPECT_NEAR(Heard(s), 0.8f * 2 / (2 + 3), 1e-5);  // 5 m away, full volume to 2 m

  auto& loop = CreateOneShotSource(car, "siren", 2, 50, 1, hit, true, true, true);
  auto& later = CreateOneShotSource(car, "later", 2, 50, 1, hit, false, false, true);
  Frames(20);  // 0.4 s
  ASSERT_EQ(car.ChildCount(), 2u);  // the crash played out and went; the loop and the unplayed one stay
  EXPECT_EQ(car.Child(0).Name(), "siren");
  EXPECT_FALSE(later.IsPlaying());
  loop.Stop();
  // A source that has never played waits for its first sound, and only the end of that sound
  // removes it.
  later.PlayOneShot(hit);
  Frames(1);
  EXPECT_EQ(car.ChildCount(), 1u);
  Frames(20);
  EXPECT_EQ(car.ChildCount(), 0u);
  // The nodes must give their voices back when they go, or the pool would slowly run dry.
  EXPECT_EQ(AudioSystem::BusyVoiceCount(), 0);
}

// Messages reach the component by method name alone, so renaming one of these methods breaks such
// callers without a compile error.
TEST_F(AudioComponents, OperationsAreCallableByName) {
  Node& n = engine.CreateNode("button");
  auto& s = n.Add<AudioSourceComponent>();
  s.SetClip(AudioClips::Get("click"));
  n.SendMessage("Play");
  EXPECT_TRUE(s.IsPlaying());
  n.SendMessage("Pause");
  EXPECT_FALSE(s.IsPlaying());
  n.SendMessage("UnPause");
  EXPECT_TRUE(s.IsPlaying());
  n.SendMessage("Stop");
  EXPECT_FALSE(s.IsSounding());
}

}  // namespace
}  // namespace rr
