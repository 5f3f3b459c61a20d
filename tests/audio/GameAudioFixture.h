#pragma once
// A headless engine with the silent audio back end, for the game's sound components.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

namespace rr::test {

/// The clips of every voice that plays now, main clips and one-shots.
inline std::vector<std::string> PlayingClipNames() {
  std::vector<std::string> out;
  for (auto& [id, v] : AudioSystem::NullBackend()->Voices())
    if (v.state == VoiceState::Playing && v.clip) out.push_back(v.clip->name);
  return out;
}

class GameAudio : public ::testing::Test {
 protected:
  void SetUp() override {
    AudioSystem::Init(true);
    AudioListener::Reset();
    Mixer::Reset();
    AudioClips::SetContentDirectory(std::filesystem::path(RR_SOURCE_DIR) / "content");
    Random::Seed(11);
    Log::StartCapture();
  }
  void TearDown() override {
    Log::StopCapture();
    AudioListener::Reset();
    Mixer::Reset();
  }
  void Frames(int n, float dt = 0.02f) {
    for (int i = 0; i < n; ++i) engine.RunFrame(dt);
  }
  /// A clip made in code, `seconds` long, registered under its name.
  static AudioClipPtr Clip(const std::string& name, double seconds) {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    c->samples.assign(static_cast<size_t>(seconds * kAudioSampleRate), 0.1f);
    AudioClips::Add(c);
    return c;
  }
  Engine engine;
};

}  // namespace rr::test
