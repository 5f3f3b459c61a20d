/*
 * Checks the shipped zombie templates together with the component that turns an enemy's messages
 * into animator states. Zombies are instantiated from the source tree's content, driven by damage,
 * by the vehicle's distance or by messages sent to their node, and judged by the name of the
 * animator's current state. Other tests measure the walk cycle's playback against moveSpeed, check
 * the errors given for bad template values, and render the poses to an image. Moving the vehicle
 * 500 m away is how a test keeps zombies walking instead of attacking.
 */
#include <gtest/gtest.h>

#include "combat/CombatFixture.h"
#include "combat/TQ_ZombieAnimator.h"
#include "platform/content/ContentErrors.h"
#include "platform/content/Resources.h"
#include "platform/engine/Log.h"
#include "platform/render/AnimatorComponent.h"
#include "platform/render/CameraComponent.h"
#include "platform/render/LightComponent.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystemComponent.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/GlTestContext.h"

namespace rr::test {
namespace {

// The authored zombie kinds, instantiated from content into the small level.
struct Zombies : CombatScene {
  // Uses the real content directory, so an edit to a zombie template can make these tests fail.
  Zombies() { Resources::SetContentDirectory(std::string(RR_SOURCE_DIR) + "/content"); }
  // The default yaw of 180 degrees faces the zombie towards -z. The enemy component is expected on
  // the template's root node.
  TQ_Enemy& Spawn(const std::string& kind, glm::vec3 at, float yaw = 180.0f) {
    Node* t = Resources::Template("Zombie" + kind);
    EXPECT_NE(t, nullptr) << kind;
    Node& n = engine.Instantiate(*t, Pose{at, glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0))});
    return *n.Get<TQ_Enemy>();
  }
  // Reads the animator on the zombie's own node, so it follows state changes made without a frame
  // in between, such as a hit.
  static std::string State(TQ_Enemy& e) { return e.GetNode().Get<AnimatorComponent>()->GetAnimator().CurrentState(); }
};

// Walks one zombie of each kind through its life in order: hit, standing up, walking, attacking,
// dying. Each step starts from the state the step before it left, so the steps cannot be
// reordered.
TEST_F(Zombies, EveryKindDrivesItsAnimatorThroughTheRelay) {
  for (const char* kind : {"Walker", "Brute", "Thrower"}) {
    TQ_Enemy& e = Spawn(kind, {0, 0, 0});
    Frames(1);
    auto* relay = e.GetNode().Get<TQ_ZombieAnimator>();
    ASSERT_NE(relay, nullptr) << kind;
    ASSERT_EQ(relay->animator.size(), 1u) << "found on its own node at its first frame";
    EXPECT_FALSE(e.bloodParticles->emission) << "blood is off until a hit";
    EXPECT_EQ(e.GetNode().Layer(), Layers::NameToLayer("Enemy"));
    e.Damage(1.0f);
    EXPECT_EQ(State(e), "Hit") << kind;
    EXPECT_TRUE(e.bloodParticles->emission);
    EXPECT_TRUE(e.bloodParticles->IsPlaying());
    // The extra 0.1 s steps safely past the moment the hit ends, so the check does not hang on
    // frame rounding.
    Seconds(e.standUpRate + 0.1f);
    EXPECT_EQ(State(e), "Standing Up") << kind;
    EXPECT_FALSE(e.bloodParticles->emission);
    // Gives the standing-up clip time to play out and hand over to walking.
    Seconds(3.0f);
    Frames(1);
    EXPECT_EQ(State(e), "Walking") << kind;
    // One metre straight ahead of the zombie is within reach of each kind, whichever way it has
    // turned by now.
    vehicle->GetNode().SetPosition(e.GetNode().Position() + e.GetNode().Forward() * 1.0f);
    Frames(1);
    EXPECT_EQ(State(e), "Attacking") << kind;
    e.Damage(e.hp);
    EXPECT_EQ(State(e), "Dying") << kind;
    // The next kind spawns at the same origin, so the vehicle has to be out of reach and the dead
    // zombie gone before the loop goes round.
    vehicle->GetNode().SetPosition({0, 0, 500});
    engine.Destroy(e.GetNode());
    Frames(1);
  }
}

// Compares the kinds with each other instead of with fixed numbers, so values can be tuned as long
// as the brute stays tough and slow and the thrower far-reaching.
TEST_F(Zombies, TheKindsDifferInReachToughnessAndPace) {
  TQ_Enemy& walker = Spawn("Walker", {0, 0, 0});
  TQ_Enemy& brute = Spawn("Brute", {5, 0, 0});
  TQ_Enemy& thrower = Spawn("Thrower", {10, 0, 0});
  EXPECT_GT(brute.hp, 2 * walker.hp);
  EXPECT_LT(brute.moveSpeed, walker.moveSpeed);
  EXPECT_TRUE(thrower.canThrowObjects);
  EXPECT_TRUE(thrower.throwObject.Alive());
  EXPECT_GT(thrower.attackDistance, 3 * walker.attackDistance);
  EXPECT_FALSE(walker.canThrowObjects);
}

TEST_F(Zombies, TheWalkCycleKeepsPaceWithEachKindsMoveSpeed) {
  vehicle->GetNode().SetPosition({0, 0, 500});
  TQ_Enemy& walker = Spawn("Walker", {0, 0, 0});
  TQ_Enemy& runner = Spawn("Runner", {5, 0, 0});
  TQ_Enemy& fastRunner = Spawn("Runner", {10, 0, 0});
  // The speed and the factor are both doubled, yet the cycle is expected to run 2 times as fast as
  // the plain runner's, not 4 times: the two must not be multiplied together.
  fastRunner.moveSpeed *= 2.0f;  // as the wave manager does for the daily wave's double speed
  fastRunner.GetNode().SendMessage("SetMoveSpeedFactor", 2.0f);
  Frames(2);
  // Returns the base layer's clip time. A fade in progress would mean the state had only just
  // changed, and the time gained would not be pure walking.
  auto walkTime = [](TQ_Enemy& e) {
    const AnimatorLayerPlay& play = e.GetNode().Get<AnimatorComponent>()->GetAnimator().Layers()[0];
    EXPECT_EQ(State(e), "Walking");
    EXPECT_LT(play.previous, 0) << "no fade runs";
    return play.time;
  };
  const float before[] = {walkTime(walker), walkTime(runner), walkTime(fastRunner)};
  Seconds(0.5f);
  const float walked = walkTime(walker) - before[0];
  const float ran = walkTime(runner) - before[1];
  const float ranFast = walkTime(fastRunner) - before[2];
  const float walkClip = walker.GetNode().Get<TQ_ZombieAnimator>()->walkClipSpeed;
  const float runClip = runner.GetNode().Get<TQ_ZombieAnimator>()->walkClipSpeed;
  ASSERT_GT(walked, 0.0f);
  // The playback rate is moveSpeed / walkClipSpeed. Dividing two gains over the same half second
  // cancels its length; if both clips were made for the same pace, the ratio would be 3.2.
  EXPECT_NEAR(ran / walked, (3.2f / runClip) / (1.0f / walkClip), 0.01f) << "3.2 m/s against 1 m/s, over each clip's pace";
  EXPECT_GT(ran / walked, 2.5f);
  EXPECT_NEAR(ranFast / ran, 2.0f, 0.01f) << "the daily factor multiplies it";
}

TEST_F(Zombies, ABadWalkClipSpeedSaysHowToFixIt) {
  Node* t = Resources::Template("ZombieWalker");
  ASSERT_NE(t, nullptr);
  Node& n = engine.Instantiate(*t, Pose{{0, 0, 0}, glm::quat(1, 0, 0, 0)});
  // Set before the first frame, so the relay meets the bad value when it starts. Two frames
  // follow, yet one error is expected, so it is not repeated per frame.
  n.Get<TQ_ZombieAnimator>()->walkClipSpeed = 0.0f;
  ContentErrors::Reset();
  Frames(2);
  EXPECT_EQ(ContentErrors::Count(), 1);
  EXPECT_NE(ContentErrors::First().find("walkClipSpeed is 0; set it to the metres per second the walk clip was made for"),
            std::string::npos)
      << ContentErrors::First();
  // Clears the expected error so that it is not held against whatever checks the count next.
  ContentErrors::Reset();
}

// A walk-speed parameter the animator lacks is a mistake in the template: said once for the
// template however many of its zombies spawn and walk, naming the fix; the zombies still walk.
TEST_F(Zombies, AWalkSpeedParameterTheAnimatorLacksIsSaidOncePerTemplate) {
  vehicle->GetNode().SetPosition({0, 0, 500});
  Log::StartCapture();
  std::vector<TQ_Enemy*> spawned;
  for (const char* kind : {"Walker", "Walker", "Walker", "Runner", "Runner"}) {
    TQ_Enemy& e = Spawn(kind, {spawned.size() * 3.0f, 0, 0});
    // Changes the instances, not the template, but the message is still counted by template: five
    // zombies from two templates give two lines.
    e.GetNode().Get<TQ_ZombieAnimator>()->walkSpeedParameter = "paceOfTheWalk";
    e.GetNode().SendMessage("SetMoveSpeedFactor", 1.0f);
    spawned.push_back(&e);
  }
  Frames(2);
  // Entering the walk again offers a second chance to complain, which must stay silent.
  for (TQ_Enemy* e : spawned) e->GetNode().SendMessage("WalkingAnim");
  Frames(2);
  std::vector<std::string> said;
  for (const LogLine& line : Log::Captured())
    if (line.text.find("paceOfTheWalk") != std::string::npos) said.push_back(line.text);
  Log::StopCapture();
  ASSERT_EQ(said.size(), 2u) << "one line each for ZombieWalker and ZombieRunner";
  for (const std::string& line : said) {
    EXPECT_NE(line.find("no float parameter \"paceOfTheWalk\""), std::string::npos) << line;
    EXPECT_NE(line.find("\"speedParameter\": \"paceOfTheWalk\""), std::string::npos) << "says how to fix it: " << line;
  }
  EXPECT_NE(said[0].find("on 'Walker'"), std::string::npos) << said[0];
  EXPECT_NE(said[1].find("on 'Runner'"), std::string::npos) << said[1];
  for (TQ_Enemy* e : spawned) EXPECT_EQ(State(*e), "Walking");
}

// Looks at the five states of the three kinds: written to zombie-states.png in the test output.
TEST_F(Zombies, StatesReadOnScreen) {
  RR_REQUIRE_GL(gl);
  Node& cam = engine.CreateNode("Camera");
  cam.SetPosition({-4, 2.6f, -8});
  cam.SetEulerAngles({10, 20, 0});
  cam.Add<CameraComponent>().main = true;
  Node& sun = engine.CreateNode("Sun");
  sun.SetEulerAngles({45, 70, 0});
  sun.Add<LightComponent>();
  Node& ground = engine.CreateNode("Ground");
  ground.SetLocalScale({60, 1, 60});
  auto& g = ground.Add<MeshRenderer>();
  g.mesh = PrimitiveMesh("plane");
  g.albedo = {0.36f, 0.5f, 0.28f, 1};
  vehicle->GetNode().SetPosition({0, 0, 500});
  const char* kinds[] = {"Walker", "Brute", "Thrower"};
  std::vector<TQ_Enemy*> row[3];
  // Three rows by kind, five columns by state. Columns stand 2.6 m apart from x -5.2 to 5.2, and
  // rows 3.5 m apart in depth.
  for (int k = 0; k < 3; ++k)
    for (int s = 0; s < 5; ++s) row[k].push_back(&Spawn(kinds[k], {(s - 2) * 2.6f, 0, k * 3.5f}, 200.0f));
  Frames(2);
  for (int k = 0; k < 3; ++k) {
    // With both speeds at 0 the zombies hold their grid places. Column 0 gets no message and shows
    // the walk.
    for (TQ_Enemy* e : row[k]) e->moveSpeed = 0.0f, e->rotateSpeed = 0.0f;
    row[k][1]->GetNode().SendMessage("AttackAnim");
    row[k][2]->GetNode().SendMessage("OnHitAnim");
    row[k][3]->GetNode().SendMessage("OnStandingUpAnim");
    row[k][4]->GetNode().SendMessage("DyingAnim");
  }
  // Lets the clips run into a recognisable pose before the picture is taken.
  Seconds(0.4f);
  gl->renderer.SetSettings(RenderSettings{});
  gl->renderer.Render(GatherFrame(engine), {960, 540});
  // The test passes once the image is saved; whether the poses read well is for a person to judge.
  EXPECT_TRUE(gl->renderer.SaveScreenshot(OutputPath("zombie-states.png")));
}

}  // namespace
}  // namespace rr::test
