// Tests on the real OpenAL Soft back end. OpenAL reads its configuration once per process, so each
// case runs this test binary again as a child with its own environment: RR_AUDIO_PROBE makes the
// child play one clip (before any test starts), write what it saw, and exit.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSynth.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/AudioWav.h"
#include "platform/audio/Mixer.h"
#include "platform/engine/Log.h"

extern char** environ;

namespace rr {
namespace {

namespace fs = std::filesystem;

const char* Env(const char* name, const char* fallback) {
  const char* v = std::getenv(name);
  return v ? v : fallback;
}

/// The child's side: play a 0.3 s tone at the asked place and level, then report.
int RunProbe() {
  Log::SetFile(Env("RR_PROBE_LOG", "/dev/null"));
  AudioSystem::Init(false);
  AudioClipResult tone = SynthesizeClipFromText(
      R"({"format":1,"duration":0.3,"voices":[{"wave":"sine","frequency":440,"gain":0.5}]})", "tone", "probe");
  AudioSource source;
  source.SetClip(tone.clip);
  source.SetGroup(MixerGroup::Effects);
  source.SetSpatialBlend(1);
  source.SetDistanceRange(10, 100);
  source.SetPosition({std::strtof(Env("RR_PROBE_X", "0"), nullptr), 0, std::strtof(Env("RR_PROBE_Z", "5"), nullptr)});
  Mixer::SetParameter("sfxVolume", std::strtof(Env("RR_PROBE_SFX_DB", "0"), nullptr));
  source.Play();
  bool started = source.IsPlaying();
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (source.IsPlaying() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    AudioSystem::Update(0.01);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // let the mix drain into the file
  std::ofstream(Env("RR_PROBE_RESULT", "/dev/null")) << AudioSystem::BackendName() << '\n' << started << '\n';
  AudioSystem::Shutdown();
  return 0;
}

// Runs in the child before main; never in a normal test run.
[[maybe_unused]] const int kProbe = std::getenv("RR_AUDIO_PROBE") ? (std::exit(RunProbe()), 0) : 0;

/// One child run: its environment, files and outcome.
struct Probe {
  std::vector<std::string> env;
  fs::path log, result, wav;
  pid_t pid = 0;
};

class OpenAlDevice : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("rr-audio-" + std::to_string(::getpid()) + "-" +
                                        testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  /// Starts a child that records into a wave file, with extra environment entries.
  Probe StartRecording(const std::string& label, std::vector<std::string> extra) {
    Probe p;
    p.wav = dir_ / (label + ".wav");
    fs::path conf = dir_ / (label + ".conf");
    std::ofstream(conf) << "[general]\ndrivers=wave\n[wave]\nfile=" << p.wav.string() << "\n";
    extra.push_back("ALSOFT_CONF=" + conf.string());
    return Start(label, std::move(extra), p);
  }

  Probe Start(const std::string& label, std::vector<std::string> extra, Probe p = {}) {
    p.log = dir_ / (label + ".log");
    p.result = dir_ / (label + ".result");
    for (char** e = environ; *e; ++e) {
      std::string kv = *e;
      if (!kv.starts_with("ALSOFT_") && !kv.starts_with("RR_PROBE") && !kv.starts_with("GTEST_")) p.env.push_back(kv);
    }
    p.env.push_back("RR_AUDIO_PROBE=1");
    p.env.push_back("RR_PROBE_LOG=" + p.log.string());
    p.env.push_back("RR_PROBE_RESULT=" + p.result.string());
    for (auto& kv : extra) p.env.push_back(kv);
    std::vector<char*> envp;
    for (auto& kv : p.env) envp.push_back(kv.data());
    envp.push_back(nullptr);
    std::string self = fs::read_symlink("/proc/self/exe").string();
    char* argv[] = {self.data(), nullptr};
    EXPECT_EQ(posix_spawn(&p.pid, self.c_str(), nullptr, nullptr, argv, envp.data()), 0);
    return p;
  }

  static void Wait(const Probe& p) {
    int status = 0;
    ASSERT_EQ(waitpid(p.pid, &status, 0), p.pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "probe child failed, status " << status;
  }

  static std::vector<std::string> Lines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }

  /// Root of the summed energy of one channel of the recording (independent of silence around it).
  static double Level(const WavData& d, int channel) {
    double sum = 0;
    for (size_t i = channel; i < d.samples.size(); i += d.channels) sum += double(d.samples[i]) * d.samples[i];
    return std::sqrt(sum);
  }

  fs::path dir_;
};

TEST_F(OpenAlDevice, TheRecordedMixFallsWithDistanceAndWithTheMixerLevel) {
  Probe nearby = StartRecording("near", {"RR_PROBE_Z=5"});
  Probe far = StartRecording("far", {"RR_PROBE_Z=40"});
  Probe quiet = StartRecording("quiet", {"RR_PROBE_Z=5", "RR_PROBE_SFX_DB=-20"});
  Probe right = StartRecording("right", {"RR_PROBE_X=5", "RR_PROBE_Z=0.01"});
  for (Probe* p : {&nearby, &far, &quiet, &right}) Wait(*p);
  ASSERT_EQ(Lines(nearby.result), (std::vector<std::string>{"OpenAL Soft", "1"}));

  WavData n = ReadWav(nearby.wav), f = ReadWav(far.wav), q = ReadWav(quiet.wav), r = ReadWav(right.wav);
  for (WavData* d : {&n, &f, &q, &r}) ASSERT_TRUE(d->error.empty()) << d->error;
  ASSERT_EQ(n.channels, 2);
  double nearLevel = Level(n, 0) + Level(n, 1);
  EXPECT_GT(nearLevel, 10.0) << "the near tone should be clearly audible";
  // Ahead at 5 m: both ears alike. Reference distance 10: 40 m is a quarter, -20 dB a tenth.
  EXPECT_NEAR(Level(n, 0) / Level(n, 1), 1.0, 0.05);
  EXPECT_NEAR((Level(f, 0) + Level(f, 1)) / nearLevel, 0.25, 0.03);
  EXPECT_NEAR((Level(q, 0) + Level(q, 1)) / nearLevel, 0.1, 0.015);
  // +x is the listener's right in the game's world.
  EXPECT_GT(Level(r, 1), 2 * Level(r, 0));
}

TEST_F(OpenAlDevice, WithoutADeviceTheGameRunsSilentAndSaysSoOnce) {
  Probe p = Start("none", {"ALSOFT_DRIVERS=rr-no-such-driver"});
  Wait(p);
  EXPECT_EQ(Lines(p.result), (std::vector<std::string>{"null", "1"}));
  EXPECT_EQ(Lines(p.log), std::vector<std::string>{std::string(AudioSystem::kNoDeviceLine)});
}

}  // namespace
}  // namespace rr
