/*
 * Checks that pointer events on a button reach the audio source as one-shot sounds, and that
 * incomplete wiring stays silent. The first test moves and clicks a simulated pointer through
 * whole UI frames, then reads the playing clips and voices; the second calls the component's
 * handlers directly. Log capture spans each test so that the warning can be counted.
 */
#include "../platform/ui/UiTestFixture.h"
#include "GameAudioFixture.h"

#include "audio/ButtonClicks.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/engine/Log.h"
#include "platform/ui/Button.h"

namespace rr {
namespace {

struct ButtonClicksUi : UiTest {
  void SetUp() override {
    AudioSystem::Init(true);
    AudioClips::SetContentDirectory(std::filesystem::path(RR_SOURCE_DIR) / "content");
    Log::StartCapture();
  }
  void TearDown() override { Log::StopCapture(); }
};

TEST_F(ButtonClicksUi, HoverAndClickEachPlayTheirSoundOnceOnTheSource) {
  Node& sounds = engine.CreateNode("UiSounds");
  auto& source = sounds.Add<AudioSourceComponent>();
  source.SetPlayOnEnable(false);
  source.SetVolume(0.5f);
  Node& play = Place("Play", {0.5f, 0.5f}, {0, 0}, {200, 80});
  play.Add<Button>();
  auto& clicks = play.Add<ButtonClicks>();
  clicks.clickSource = &source;
  clicks.hoverSound = AudioClips::Get("hover");
  clicks.clickSound = AudioClips::Get("click");
  Frame();

  // Starting away from the button makes the next move a real enter.
  Frame([&] { input.MovePointer({20, 20}); });
  EXPECT_TRUE(test::PlayingClipNames().empty()) << "away from the button";
  Frame([&] { input.MovePointer(ScreenCenter(play)); });
  EXPECT_EQ(test::PlayingClipNames(), (std::vector<std::string>{"hover"}));
  Frame([&] { input.MovePointer(ScreenCenter(play) + glm::vec2(5, 0)); });
  EXPECT_EQ(source.Source().OneShotCount(), 1) << "moving over it is not a new enter";

  // The click lands where the pointer already is, so it brings no second enter.
  Click(ScreenCenter(play) + glm::vec2(5, 0));
  auto now = test::PlayingClipNames();
  // The hover clip may still be playing, so only the click entries are counted.
  EXPECT_EQ(std::count(now.begin(), now.end(), "click"), 1);
  for (auto& [id, v] : AudioSystem::NullBackend()->Voices())
    if (v.state == VoiceState::Playing) {
      EXPECT_FLOAT_EQ(v.params.gain, 0.5f) << "the source's own volume";
    }
}

TEST_F(ButtonClicksUi, AMissingSourceOrClipIsQuiet) {
  Node& b = Place("Quit", {0.5f, 0.5f}, {0, 0}, {200, 80});
  b.Add<Button>();
  auto& clicks = b.Add<ButtonClicks>();
  clicks.PointerEntered();
  clicks.PointerClicked();
  // Both handlers ran without a source, yet the message is logged once.
  EXPECT_EQ(Log::Count("ButtonClicks on 'Quit' has no clickSource; set it to a node carrying an AudioSourceComponent."), 1);
  auto& source = b.Add<AudioSourceComponent>();
  clicks.clickSource = &source;
  // With a source but no clip the handler plays nothing, so the one-shot count stays 0.
  clicks.PointerClicked();  // no click clip authored
  EXPECT_EQ(source.Source().OneShotCount(), 0);
}

}  // namespace
}  // namespace rr
