/*
 * Tests the animator from JSON text to sampled pose: ParseAnimatorJson builds a description, an
 * Animator plays it, Update moves its clocks and Sample gives the pose at that moment. Poses are
 * worked out by hand from clips with straight-line keys, so an expected number can be checked
 * against the JSON. Other tests cover the wording and location of parse errors, the log lines for
 * bad names and values, and how distance sets the number of frames per pose.
 */
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/render/Animator.h"

#include <gtest/gtest.h>

#include <limits>

namespace rr {
namespace {

// A key is its time followed by three values. Walk moves the arm's y from 0 to 2 and turns it 90
// degrees about y in one second, while Hit moves its x from 10 to 20 in half a second. As the two
// clips use different axes, a blend shows how much of each went in. Only Hit scales the root,
// whose path is empty. Changing these numbers changes the expected values in several tests.
const char* kZombie = R"({
  "format": 1, "crossFade": 0.5,
  "clips": {
    "Walk": {"length": 1.0, "loop": true, "tracks": [
      {"path": "Body/Arm", "position": [[0, 0, 0, 0], [1, 0, 2, 0]], "rotation": [[0, 0, 0, 0], [1, 0, 90, 0]]}]},
    "Hit": {"length": 0.5, "loop": false, "tracks": [
      {"path": "Body/Arm", "position": [[0, 10, 0, 0], [0.5, 20, 0, 0]]},
      {"path": "", "scale": [[0, 2, 2, 2]]}]}
  },
  "layers": [{"name": "Base", "default": "Walking", "states": [
    {"name": "Walking", "clip": "Walk"},
    {"name": "Hit", "clip": "Hit", "next": "Walking", "speed": 1.0}]}]
})";

// On a parse error this records a test failure and returns an empty Animator, so the caller does
// not build one from a null description.
Animator Zombie() {
  std::string error;
  auto desc = ParseAnimatorJson(kZombie, "zombie.animator.json", &error);
  EXPECT_TRUE(desc) << error;
  return desc ? Animator(desc) : Animator();
}

}  // namespace

TEST(AnimationClip, SamplesBetweenKeysLoopsAndHolds) {
  Animator a = Zombie();
  a.Update(0.25f);
  AnimationPose pose = a.Sample();
  ASSERT_TRUE(pose["Body/Arm"].position);
  // A quarter of the way from 0 to 2 is 0.5, and a quarter of 90 degrees is 22.5.
  EXPECT_NEAR(pose["Body/Arm"].position->y, 0.5f, 1e-5f);
  EXPECT_NEAR(glm::angle(*pose["Body/Arm"].rotation), glm::radians(22.5f), 1e-4f);
  EXPECT_FALSE(pose["Body/Arm"].scale) << "channels without keys stay empty";
  a.Update(1.0f);  // 1.25 s wraps to 0.25 s
  EXPECT_NEAR(a.Sample()["Body/Arm"].position->y, 0.5f, 1e-4f);

  AnimationClip once;
  once.loop = false;
  once.length = 1.0f;
  once.tracks.push_back({"", {{0.0f, glm::vec3(0)}, {1.0f, glm::vec3(4)}}, {}, {}});
  // Times outside a clip that does not loop are held at the nearest end: 3 s gives the last key's
  // 4, and -1 s the first key's 0.
  EXPECT_FLOAT_EQ(SampleClip(once, 3.0f)[""].position->x, 4.0f);
  EXPECT_FLOAT_EQ(SampleClip(once, -1.0f)[""].position->x, 0.0f);
}

TEST(Animator, PlayStateCrossFadesAndAOneShotReturnsToItsNextState) {
  Animator a = Zombie();
  EXPECT_EQ(a.CurrentState(), "Walking");
  a.Update(0.5f);  // walk arm at y 1
  ASSERT_TRUE(a.PlayState("Hit"));
  EXPECT_TRUE(a.InTransition());
  a.Update(0.25f);  // half way through the 0.5 s fade: walk at 0.75 s (0, 1.5, 0), hit at 0.25 s (15, 0, 0)
  AnimationPose mid = a.Sample();
  // Both states weigh one half: y is the middle of 1.5 and 0, and x the middle of 0 and 15.
  EXPECT_NEAR(mid["Body/Arm"].position->y, 0.75f, 1e-4f);
  EXPECT_NEAR(mid["Body/Arm"].position->x, 7.5f, 1e-4f);
  EXPECT_NEAR(mid[""].scale->x, 2.0f, 1e-5f) << "a channel only the new state has is taken whole";
  // Hit has now played 0.25 + 0.25 = 0.5 s, its whole length, so its "next" starts a second fade,
  // back to Walking, in this same update.
  a.Update(0.25f);  // fade done; the one-shot has ended and goes on to Walking
  EXPECT_EQ(a.CurrentState(), "Walking");
  EXPECT_TRUE(a.InTransition());
  // Longer than the 0.5 s fade, so nothing of Hit is left and x is exactly Walk's 0.
  a.Update(0.6f);
  EXPECT_FALSE(a.InTransition());
  EXPECT_EQ(a.Sample()["Body/Arm"].position->x, 0.0f);
}

TEST(Animator, PlayingTheCurrentStateKeepsItAndPlayCurrentRestarts) {
  Animator a = Zombie();
  a.Update(0.5f);
  // Asking for the state already playing succeeds but neither fades nor rewinds: the time stays at
  // 0.5 s. PlayCurrent is the call that goes back to 0.
  EXPECT_TRUE(a.PlayState("Walking"));
  EXPECT_FALSE(a.InTransition());
  EXPECT_NEAR(a.Layers()[0].time, 0.5f, 1e-6f);
  a.PlayCurrent();
  EXPECT_NEAR(a.Layers()[0].time, 0.0f, 1e-6f);
}

TEST(Animator, ASpeedParameterScalesItsStatesRateAndABadOneSaysWhy) {
  std::string error;
  auto desc = ParseAnimatorJson(R"({"format": 1, "crossFade": 0.5,
    "clips": {"Walk": {"length": 10, "loop": true, "tracks": [{"path": "", "position": [[0, 0, 0, 0]]}]}},
    "layers": [{"states": [{"name": "Walking", "clip": "Walk", "speed": 2, "speedParameter": "walkSpeed"},
                           {"name": "Shuffling", "clip": "Walk", "speedParameter": "walkSpeed"},
                           {"name": "Standing", "clip": "Walk"}]}]})",
                                "a.json", &error);
  ASSERT_TRUE(desc) << error;
  EXPECT_EQ(desc->parameters, std::vector<std::string>{"walkSpeed"}) << "two states share one parameter";
  Animator a(desc);
  EXPECT_FLOAT_EQ(a.GetFloat("walkSpeed"), 1.0f) << "a parameter starts at 1";
  a.Update(0.5f);
  EXPECT_FLOAT_EQ(a.Layers()[0].time, 1.0f) << "speed alone until the parameter is set";
  EXPECT_TRUE(a.SetFloat("walkSpeed", 3.2f));
  a.Update(0.5f);
  // The clock stood at 1.0 and gains 0.5 s x 2 x 3.2 = 3.2, making 4.2. The parameter affects the
  // rate from here on and does not rescale time already played.
  EXPECT_FLOAT_EQ(a.Layers()[0].time, 1.0f + 0.5f * 2.0f * 3.2f) << "speed times the parameter";
  // A state fading out keeps its own scaled rate; a state without the parameter ignores it.
  a.PlayState("Standing");
  a.Update(0.25f);
  // The outgoing Walking goes on from 4.2 at 2 x 3.2 = 6.4 times normal speed, reaching 5.8, while
  // Standing starts at 0 and runs at normal speed.
  EXPECT_FLOAT_EQ(a.Layers()[0].previousTime, 4.2f + 0.25f * 6.4f);
  EXPECT_FLOAT_EQ(a.Layers()[0].time, 0.25f);

  Log::StartCapture();
  EXPECT_FALSE(a.SetFloat("runSpeed", 2.0f));
  EXPECT_TRUE(Log::Contains("Animator has no float parameter \"runSpeed\"; its parameters (a state's \"speedParameter\") are: walkSpeed"));
  // Zero is not among the refused values, as the message allows 0 or more; negative, NaN and
  // infinite factors are turned down, with one log line apiece.
  const std::pair<float, const char*> bad[] = {{-1.0f, "-1"},
                                              {std::numeric_limits<float>::quiet_NaN(), "nan"},
                                              {std::numeric_limits<float>::infinity(), "inf"}};
  for (auto [value, shown] : bad) {
    EXPECT_FALSE(a.SetFloat("walkSpeed", value)) << shown;
    EXPECT_EQ(Log::Count(std::string("Animator parameter \"walkSpeed\" set to ") + shown +
                         "; a speed factor is a finite number of 0 or more"),
              1)
        << shown;
  }
  Log::StopCapture();
  EXPECT_FLOAT_EQ(a.GetFloat("walkSpeed"), 3.2f) << "a bad value changes nothing";
}

TEST(Animator, UnknownStateLogsTheStatesAndChangesNothing) {
  Animator a = Zombie();
  Log::StartCapture();
  EXPECT_FALSE(a.PlayState("Dancing"));
  EXPECT_TRUE(Log::Contains("Animator has no state \"Dancing\"; its states are: Walking, Hit"));
  Log::StopCapture();
  EXPECT_EQ(a.CurrentState(), "Walking");
}

TEST(Animator, BadFilesSayWhereAndWhat) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // Each text is wrong in one place, and the expected string gives the file, the path to the
  // offending field and the start of the reason. For keys out of time order the path names the
  // second key, index 1, where the order breaks. A misspelled "every" is reported as the missing
  // everyFrames, while an extra "x" beside a complete step is reported as unknown.
  const Case cases[] = {
      {"[", "a.json: : not valid JSON"},
      {R"({"format": 1})", "a.json: /layers: expected an array"},
      {R"({"format": 1, "layers": [{"states": [{"name": "A", "clip": "X"}]}]})",
       "a.json: /layers/0/states/0/clip: no clip \"X\""},
      {R"({"format": 1, "clips": {"X": {"length": 0, "tracks": []}}, "layers": [{"states": [{"name": "A"}]}]})",
       "a.json: /clips/X/length: expected the clip's length"},
      {R"({"format": 1, "clips": {"X": {"length": 1, "tracks": [{"path": "", "position": [[1,0,0,0],[0,0,0,0]]}]}},
          "layers": [{"states": [{"name": "A"}]}]})",
       "a.json: /clips/X/tracks/0/position/1: keys must be in increasing time"},
      {R"({"format": 1, "layers": [{"default": "B", "states": [{"name": "A"}]}]})", "a.json: /layers/0/default:"},
      {R"({"format": 1, "layers": [{"states": [{"name": "A", "next": "B"}]}]})", "a.json: /layers/0/states/0/next:"},
      {R"({"format": 1, "layers": [{"states": [{"name": "A", "speedParameter": 2}]}]})",
       "a.json: /layers/0/states/0/speedParameter: expected the name of a float parameter"},
      {R"({"format": 1, "layers": [{"states": [{"name": "A", "speedParameter": ""}]}]})",
       "a.json: /layers/0/states/0/speedParameter: expected the name of a float parameter"},
      {R"({"format": 1, "layers": [{"states": [{"name": "A"}]}], "farPoses": {"beyond": 30}})",
       "a.json: /farPoses: expected an array"},
      {R"({"format": 1, "layers": [{"states": [{"name": "A"}]}], "farPoses": [{"beyond": -1, "everyFrames": 2}]})",
       "a.json: /farPoses/0/beyond: expected metres from the camera, above 0"},
      {R"({"format": 1, "layers": [{"states": [{"name": "A"}]}],
          "farPoses": [{"beyond": 30, "everyFrames": 2}, {"beyond": 20, "everyFrames": 4}]})",
       "a.json: /farPoses/1/beyond: expected metres from the camera, above 0 and above the step before"},
      {R"({"format": 1, "layers": [{"states": [{"name": "A"}]}], "farPoses": [{"beyond": 30, "everyFrames": 2.5}]})",
       "a.json: /farPoses/0/everyFrames: expected a whole number of frames"},
      {R"({"format": 1, "layers": [{"states": [{"name": "A"}]}],
          "farPoses": [{"beyond": 30, "everyFrames": 4}, {"beyond": 60, "everyFrames": 2}]})",
       "a.json: /farPoses/1/everyFrames: expected a whole number of frames, 1 to 60, not below the step before"},
      {R"({"format": 1, "layers": [{"states": [{"name": "A"}]}], "farPoses": [{"beyond": 30, "every": 2}]})",
       "a.json: /farPoses/0/everyFrames:"},
      {R"({"format": 1, "layers": [{"states": [{"name": "A"}]}], "farPoses": [{"beyond": 30, "everyFrames": 2, "x": 1}]})",
       "a.json: /farPoses/0/x: unknown field of a far-pose step"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseAnimatorJson(c.text, "a.json", &error));
    // Searching backwards from position 0 can match only at the start, so this is a prefix test:
    // an error may say more than the table lists.
    EXPECT_EQ(error.rfind(c.expected, 0), 0u) << error;
  }
}

TEST(Animator, FarPosesGiveFramesPerPoseByDistanceAndOneShotEndsSettle) {
  std::string error;
  auto desc = ParseAnimatorJson(R"({"format": 1, "clips": {"T": {"length": 1, "loop": false, "tracks": [
      {"path": "", "position": [[0, 0, 0, 0], [1, 1, 0, 0]]}]}}, "layers": [{"states": [{"name": "A", "clip": "T"}]}],
      "farPoses": [{"beyond": 30, "everyFrames": 2}, {"beyond": 60, "everyFrames": 4}]})",
                                "f.json", &error);
  ASSERT_TRUE(desc) << error;
  // A step applies strictly beyond its distance: exactly 30 m still gets a pose every frame, 30.5
  // m every second one. Past the last step its rate goes on, so 1000 m gives 4 like 61 m.
  const struct {
    float distance;
    int every;
  } cases[] = {{0.0f, 1}, {30.0f, 1}, {30.5f, 2}, {60.0f, 2}, {61.0f, 4}, {1000.0f, 4}};
  for (const auto& c : cases) EXPECT_EQ(desc->FramesPerPose(c.distance), c.every) << c.distance << " m";
  Animator a(desc);
  // At 0.9 s the one-second clip is still moving; the next 0.2 s takes it past its end, where the
  // pose no longer changes.
  a.Update(0.9f);
  EXPECT_FALSE(a.Settled());
  a.Update(0.2f);
  EXPECT_TRUE(a.Settled()) << "a one-shot clip held at its end";
  EXPECT_FALSE(Zombie().Settled()) << "a looping clip";
}

TEST(AnimationClip, EulerKeysUseTheNodesConvention) {
  std::string error;
  auto desc = ParseAnimatorJson(R"({"format": 1, "clips": {"T": {"length": 1, "tracks": [
      {"path": "", "rotation": [[0, 30, 45, 60]]}]}}, "layers": [{"states": [{"name": "A", "clip": "T"}]}]})",
                                "t.json", &error);
  ASSERT_TRUE(desc) << error;
  // Without an Update the animator samples at time 0, where the single key lies, so no
  // interpolation enters the comparison.
  glm::quat q = *Animator(desc).Sample()[""].rotation;
  glm::quat expected = QuatFromEuler({30, 45, 60});
  // A quaternion and its negative describe the same rotation, so the sign of the dot product is
  // dropped; a result of 1 means equal rotations.
  EXPECT_NEAR(std::abs(glm::dot(q, expected)), 1.0f, 1e-5f);
}

}  // namespace rr
