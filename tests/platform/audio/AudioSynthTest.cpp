/*
 * Checks how JSON recipes become audio clips at three levels: the recipes in the project's content
 * directory, recipe text handed straight to SynthesizeClipFromText, and lookup by name through
 * AudioClips. The two parameterised suites make one test of each table row. The content directory
 * of AudioClips and the log capture are global state, so the ClipLibrary fixture sets them before
 * each test and resets them afterwards. Error texts are matched in part or in full, so rewording a
 * message means changing the expectations here.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSynth.h"
#include "platform/audio/AudioWav.h"
#include "platform/engine/Log.h"

namespace rr {
namespace {

const std::filesystem::path kContent = std::filesystem::path(RR_SOURCE_DIR) / "content";

struct RecipeCase {
  const char* name;
  // Has to match the length authored in the recipe under content, so retiming a clip means editing
  // its row as well.
  double seconds;
};

class ContentRecipe : public testing::TestWithParam<RecipeCase> {};

TEST_P(ContentRecipe, SynthesisesANonSilentClipOfTheAuthoredLength) {
  AudioClipResult r = LoadAudioClip(kContent, GetParam().name);
  ASSERT_TRUE(r) << r.error;
  EXPECT_EQ(r.clip->name, GetParam().name);
  EXPECT_EQ(r.clip->sampleRate, kAudioSampleRate);
  // One sample period of slack lets a duration that is not a whole number of samples be rounded
  // either way.
  EXPECT_NEAR(r.clip->Length(), GetParam().seconds, 1.0 / kAudioSampleRate);
  EXPECT_GT(r.clip->Rms(), 0.03);
  for (float s : r.clip->samples) ASSERT_LE(std::abs(s), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Audio, ContentRecipe,
                         testing::Values(RecipeCase{"engine", 1.0}, RecipeCase{"hit", 0.3}, RecipeCase{"groan", 1.4},
                                         RecipeCase{"explosion", 1.6}, RecipeCase{"click", 0.06},
                                         RecipeCase{"hover", 0.08}, RecipeCase{"music", 8.0}),
                         [](const auto& info) { return std::string(info.param.name); });

AudioClipPtr Synth(const std::string& text) {
  AudioClipResult r = SynthesizeClipFromText(text, "t", "test.json");
  EXPECT_TRUE(r) << r.error;
  return r.clip;
}

TEST(AudioSynth, ToneHasItsFrequencyAndTheEnvelopeShapesIt) {
  // 100 Hz over 0.5 s: 50 cycles, so 100 upward zero crossings... counted as sign changes / 2.
  AudioClipPtr c = Synth(R"({"format":1,"duration":0.5,"voices":[{"wave":"sine","frequency":100}]})");
  int crossings = 0;
  // Zero counts as positive, so -0.1, 0, 0.1 is one sign change and not two.
  for (size_t i = 1; i < c->samples.size(); ++i) crossings += (c->samples[i - 1] < 0) != (c->samples[i] < 0);
  EXPECT_NEAR(crossings / 2.0, 50, 1);

  // The tone is held for 0.1 s and released over 0.2 s, so it ends at 0.3 s and leaves the last
  // 0.2 s of the clip empty.
  AudioClipPtr decayed = Synth(R"({"format":1,"duration":0.5,"voices":[{"wave":"square","frequency":100,
      "duration":0.1,"envelope":{"attack":0.0,"release":0.2,"curve":"exponential"}}]})");
  // RMS over the half-open window [from, to) in seconds; to must be greater than from and no later
  // than the clip's 0.5 s, since the indexes are not checked.
  auto rmsOf = [&](double from, double to) {
    double sum = 0;
    size_t a = size_t(from * kAudioSampleRate), b = size_t(to * kAudioSampleRate);
    for (size_t i = a; i < b; ++i) sum += decayed->samples[i] * decayed->samples[i];
    return std::sqrt(sum / (b - a));
  };
  EXPECT_NEAR(rmsOf(0.0, 0.1), 1.0, 0.01);          // held at full level
  EXPECT_LT(rmsOf(0.2, 0.3), 0.5 * rmsOf(0.1, 0.2));  // then falls away
  EXPECT_EQ(rmsOf(0.31, 0.5), 0.0);                  // and is silent after the release
}

TEST(AudioSynth, NotesPlayInSequenceAtTheTempo) {
  // Two beats at 120 bpm: a note in the first half second, a rest in the second.
  AudioClipPtr c = Synth(R"({"format":1,"duration":1.0,"voices":[{"wave":"saw","tempo":120,
      "notes":[{"pitch":"A4","beats":1},{"pitch":"rest","beats":1}]}]})");
  double first = 0, second = 0;
  // One beat at 120 bpm lasts 0.5 s, so the midpoint of the samples is where the rest begins.
  // Magnitudes are summed because the signed halves of a wave would cancel.
  for (size_t i = 0; i < c->samples.size(); ++i) (i < c->samples.size() / 2 ? first : second) += std::abs(c->samples[i]);
  EXPECT_GT(first, 1000);
  EXPECT_EQ(second, 0);
}

TEST(AudioSynth, LoopingClipRunsOnWithoutAJumpAtTheSeam) {
  // 97 Hz for 0.37 s is 35.89 cycles, so an unadjusted sine would stop mid-cycle, about 0.64 away
  // from its start, while the limit below is about 0.02.
  AudioClipPtr c = Synth(R"({"format":1,"duration":0.37,"loop":true,"voices":[{"wave":"sine","frequency":97}]})");
  // Step at the seam is no bigger than a step inside a 97 Hz sine.
  float maxStep = 2 * float(M_PI) * 97 / kAudioSampleRate;
  EXPECT_LE(std::abs(c->samples.front() - c->samples.back()), maxStep * 1.5f);
}

TEST(AudioSynth, NoteNamesGiveEqualTemperedFrequencies) {
  EXPECT_DOUBLE_EQ(NoteFrequency("A4"), 440.0);
  EXPECT_NEAR(NoteFrequency("C4"), 261.626, 0.001);
  EXPECT_NEAR(NoteFrequency("C#4"), NoteFrequency("Db4"), 1e-9);
  // The minus belongs to the octave number: octave -1 is five below octave 4, hence 440 / 2^5 =
  // 13.75 Hz.
  EXPECT_NEAR(NoteFrequency("A-1"), 440.0 / 32, 1e-9);
  // Failure is signalled by a negative frequency, which no real note can have.
  for (const char* bad : {"H4", "A", "A44", "a4", "A#", ""}) EXPECT_LT(NoteFrequency(bad), 0) << bad;
}

struct BadRecipe {
  const char* label;
  const char* text;
  const char* expected;  // part of the one error line, after the file name
};

class BadRecipeText : public testing::TestWithParam<BadRecipe> {};

TEST_P(BadRecipeText, GivesOneErrorNamingTheFileAndWhere) {
  AudioClipResult r = SynthesizeClipFromText(GetParam().text, "bad", "content/audio/bad.json");
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error.rfind("content/audio/bad.json: ", 0), 0u) << r.error;
  EXPECT_NE(r.error.find(GetParam().expected), std::string::npos) << r.error;
  EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
}

// Paths are JSON Pointers with indexes from 0: /voices/0/notes/0/pitch/1 is the second pitch of
// the first note. The newerFormat, unknownField and negativeDuration rows also have an empty
// voices array, an error by itself in noVoices, so they need their own fault to be reported in
// spite of it.
INSTANTIATE_TEST_SUITE_P(
    Audio, BadRecipeText,
    testing::Values(
        BadRecipe{"syntax", R"({"format":1,"duration":0.3,})", "JSON syntax error: parse error at line 1, column 28"},
        BadRecipe{"noFormat", R"({"duration":0.3,"voices":[{"wave":"sine","frequency":1}]})", "/format: missing"},
        BadRecipe{"newerFormat", R"({"format":2,"duration":0.3,"voices":[]})", "/format: unsupported format 2"},
        BadRecipe{"unknownField", R"({"format":1,"duration":0.3,"volume":1,"voices":[]})", "/volume: unknown field \"volume\""},
        BadRecipe{"wave", R"({"format":1,"duration":0.3,"voices":[{"wave":"sin","frequency":1}]})",
                  "/voices/0/wave: expected one of sine, square, saw, triangle, noise; got the string \"sin\""},
        BadRecipe{"negativeDuration", R"({"format":1,"duration":-1,"voices":[]})", "/duration: expected a number in (0, 60]"},
        BadRecipe{"noVoices", R"({"format":1,"duration":0.3,"voices":[]})", "/voices: expected a non-empty array"},
        BadRecipe{"noFrequency", R"({"format":1,"duration":0.3,"voices":[{"wave":"square"}]})",
                  "/voices/0/frequency: missing"},
        BadRecipe{"badNote", R"({"format":1,"duration":1,"voices":[{"wave":"sine","tempo":90,"notes":[{"pitch":["C4","X9"],"beats":1}]}]})",
                  "/voices/0/notes/0/pitch/1: expected a note name"},
        BadRecipe{"notesAndTone", R"({"format":1,"duration":1,"voices":[{"wave":"sine","frequency":3,"tempo":90,"notes":[{"pitch":"C4","beats":1}]}]})",
                  "/voices/0/frequency: a voice plays either notes or one tone"},
        BadRecipe{"notesWithoutTempo", R"({"format":1,"duration":1,"voices":[{"wave":"sine","notes":[{"pitch":"C4","beats":1}]}]})",
                  "/voices/0/tempo: missing"},
        BadRecipe{"envelopeType", R"({"format":1,"duration":1,"voices":[{"wave":"noise","envelope":{"attack":"fast"}}]})",
                  "/voices/0/envelope/attack: expected a number, got the string \"fast\""}),
    [](const auto& info) { return std::string(info.param.label); });

/// A content directory of its own under the temp folder.
class ClipLibrary : public testing::Test {
 protected:
  // The process id and test name keep test processes running side by side out of each other's
  // directories.
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("rr-clips-" + std::to_string(::getpid()) + "-" + testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_ / "audio");
    AudioClips::SetContentDirectory(dir_);
    Log::StartCapture();
  }
  void TearDown() override {
    Log::StopCapture();
    AudioClips::SetContentDirectory(kContent);
    std::filesystem::remove_all(dir_);
  }
  // The temporary stream is closed at the end of the statement, so the text is written out before
  // the next AudioClips call.
  void Write(const std::string& file, const std::string& text) { std::ofstream(dir_ / "audio" / file) << text; }
  std::filesystem::path dir_;
};

TEST_F(ClipLibrary, LoadsEachClipOnceAndPrefersTheRecipeToTheWaveFile) {
  AudioClip tone{"beep", kAudioSampleRate, std::vector<float>(4410, 0.5f)};
  ASSERT_TRUE(WriteWav(dir_ / "audio" / "beep.wav", tone));
  AudioClipPtr beep = AudioClips::Get("beep");
  ASSERT_TRUE(beep);
  EXPECT_NEAR(beep->Length(), 0.1, 1e-9);
  EXPECT_NEAR(beep->samples[100], 0.5f, 1e-4);
  // Comparing the pointers shows that the second call returns the cached clip instead of loading
  // it again.
  EXPECT_EQ(AudioClips::Get("beep"), beep);

  // An empty file is no valid WAV, so choosing it over the recipe would fail the checks below.
  Write("both.wav", "");
  Write("both.json", R"({"format":1,"duration":0.2,"voices":[{"wave":"noise"}]})");
  ASSERT_TRUE(AudioClips::Get("both"));
  EXPECT_NEAR(AudioClips::Get("both")->Length(), 0.2, 1e-9);
  EXPECT_TRUE(Log::Captured().empty());
}

TEST_F(ClipLibrary, ABadRecipeLogsOneErrorNamingTheFileAndLaterCallsStayQuiet) {
  Write("broken.json", R"({"format":1,"duration":0.3,"voices":[{"wave":"sine","frequency":"loud"}]})");
  EXPECT_FALSE(AudioClips::Get("broken"));
  EXPECT_FALSE(AudioClips::Get("broken"));
  ASSERT_EQ(Log::Captured().size(), 1u);
  EXPECT_EQ(Log::Captured()[0].level, LogLevel::Error);
  EXPECT_EQ(Log::Captured()[0].text,
            (dir_ / "audio" / "broken.json").string() +
                ": /voices/0/frequency: expected a note name such as \"C4\", \"F#3\" or \"Bb2\", or a frequency "
                "in Hz (0, 20000], got the string \"loud\"");
}

TEST_F(ClipLibrary, MissingOrUnsafeNamesAreReportedNotLoaded) {
  // The recipe is valid and the sub directory exists, so sub/../secret would resolve to a real
  // file; the refusal has to come from the name itself.
  Write("secret.json", R"({"format":1,"duration":0.2,"voices":[{"wave":"noise"}]})");
  std::filesystem::create_directories(dir_ / "audio" / "sub");
  EXPECT_FALSE(AudioClips::Get("sub/../secret"));
  EXPECT_FALSE(AudioClips::Get("/etc/passwd"));
  EXPECT_FALSE(AudioClips::Get("nothing"));
  ASSERT_EQ(Log::Captured().size(), 3u);
  EXPECT_NE(Log::Captured()[0].text.find("is not a resource name"), std::string::npos);
  EXPECT_EQ(Log::Captured()[2].text, "Audio clip \"nothing\" not found: looked for " +
                                         (dir_ / "audio" / "nothing.json").string() + " and " +
                                         (dir_ / "audio" / "nothing.wav").string());
}

TEST_F(ClipLibrary, AWaveFileThatIsNotOneIsReported) {
  // RIFF, four size bytes and WAVE make up the 12-byte header; the four bytes after it are too few
  // for a chunk header of eight, so no fmt chunk can be found.
  Write("junk.wav", "RIFF....WAVEjunk");
  EXPECT_FALSE(AudioClips::Get("junk"));
  ASSERT_EQ(Log::Captured().size(), 1u);
  EXPECT_EQ(Log::Captured()[0].text, (dir_ / "audio" / "junk.wav").string() + ": no fmt chunk");
}

}  // namespace
}  // namespace rr
