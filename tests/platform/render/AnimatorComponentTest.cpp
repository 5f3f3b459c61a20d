#include "platform/content/Resources.h"
#include "platform/engine/Engine.h"
#include "platform/render/AnimatorComponent.h"
#include "platform/render/CameraComponent.h"

#include <gtest/gtest.h>

namespace rr {
namespace {

// Two figures playing the shipped zombie animator, one near the main camera and one far beyond
// the animator's last "farPoses" step (every 4th frame).
class NearAndFarZombie : public ::testing::Test {
 protected:
  void SetUp() override {
    Resources::SetContentDirectory(std::string(RR_SOURCE_DIR) + "/content");
    engine.OpenScene("Test");
    engine.CreateNode("Camera").Add<CameraComponent>();
    near = &Figure("Near", 5.0f);
    far = &Figure("Far", 150.0f);
    engine.RunFrame(kFrame);
  }
  Node& Figure(const std::string& name, float distance) {
    Node& root = engine.CreateNode(name);
    root.SetPosition({0.0f, 0.0f, distance});
    Node& figure = engine.CreateNode("Figure", &root);
    for (const char* part : {"LegL", "LegR", "ArmL", "ArmR", "Head"}) engine.CreateNode(part, &figure);
    auto animator = std::make_shared<AnimatorComponent>();
    animator->controller = "Zombie";  // before it is attached: Created loads it
    root.Attach(animator);
    return root;
  }
  static AnimatorComponent& Anim(Node& n) { return *n.Get<AnimatorComponent>(); }
  // The local rotations of the nodes the animator of `by` animates this frame (a node the state
  // leaves alone keeps what was last written).
  static std::vector<glm::quat> Rotations(Node& n, Node& by) {
    std::vector<glm::quat> out;
    for (const auto& [path, pose] : Anim(by).GetAnimator().Sample()) out.push_back(n.Find(path)->LocalRotation());
    return out;
  }
  static std::vector<glm::quat> AllRotations(Node& n) {
    std::vector<glm::quat> out;
    for (const char* path : {"Figure", "Figure/LegL", "Figure/LegR", "Figure/ArmL", "Figure/ArmR", "Figure/Head"})
      out.push_back(n.Find(path)->LocalRotation());
    return out;
  }
  static constexpr float kFrame = 1.0f / 60.0f;
  Engine engine;
  Node* near = nullptr;
  Node* far = nullptr;
};

}  // namespace

TEST_F(NearAndFarZombie, AFarPoseIsWrittenLessOftenWhileItsStatesChangeOnTheSameFrames) {
  ASSERT_TRUE(Anim(*far).GetAnimator().Description());
  ASSERT_FALSE(Anim(*far).GetAnimator().Description()->farPoses.empty()) << "the zombie animator has far poses";
  int farWrites = 0;
  const int frames = 240;
  for (int i = 0; i < frames; ++i) {
    if (i == 40) {
      near->SendMessage("PlayState", std::string("Hit"));
      far->SendMessage("PlayState", std::string("Hit"));
    }
    if (i == 150) {
      near->SendMessage("PlayState", std::string("Dying"));
      far->SendMessage("PlayState", std::string("Dying"));
    }
    const std::uint64_t version = far->Find("Figure/ArmL")->TransformVersion();
    const std::vector<glm::quat> before = AllRotations(*far);
    engine.RunFrame(kFrame);
    const bool written = far->Find("Figure/ArmL")->TransformVersion() != version;
    const rr::Animator& a = Anim(*near).GetAnimator();
    const rr::Animator& b = Anim(*far).GetAnimator();
    ASSERT_EQ(a.CurrentState(), b.CurrentState()) << "frame " << i;
    ASSERT_EQ(a.InTransition(), b.InTransition()) << "frame " << i;
    ASSERT_FLOAT_EQ(a.Layers()[0].time, b.Layers()[0].time) << "frame " << i;
    if (written) {
      // A written far pose is the near one of the same frame.
      EXPECT_EQ(Rotations(*far, *near), Rotations(*near, *near)) << "frame " << i;
      ++farWrites;
    } else {
      EXPECT_EQ(AllRotations(*far), before) << "frame " << i << ": a far pose waits for its frame";
    }
  }
  EXPECT_EQ(Anim(*near).GetAnimator().CurrentState(), "Dying");
  EXPECT_GE(farWrites, frames / 4 - 12) << "the held end of the death writes nothing new";
  EXPECT_LE(farWrites, frames / 4 + 1);
}

TEST_F(NearAndFarZombie, AHeldPoseStillOverridesOtherWritersAndFarAnimatorsSpreadOverFrames) {
  near->SendMessage("PlayState", std::string("Dying"));
  for (int i = 0; i < 120; ++i) engine.RunFrame(kFrame);
  ASSERT_TRUE(Anim(*near).GetAnimator().Settled());
  Node& arm = *near->Find("Figure/ArmL");
  const glm::quat held = arm.LocalRotation();
  arm.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  engine.RunFrame(kFrame);
  EXPECT_EQ(arm.LocalRotation(), held) << "the animator puts its held pose back, as it did every frame";

  // Many far animators: each frame about a quarter of them write.
  std::vector<Node*> crowd;
  for (int i = 0; i < 200; ++i) crowd.push_back(&Figure("Crowd" + std::to_string(i), 150.0f + i * 0.1f));
  engine.RunFrame(kFrame);
  int due = 0;
  for (Node* n : crowd) due += Anim(*n).PoseDueThisFrame() ? 1 : 0;
  EXPECT_GT(due, 20);
  EXPECT_LT(due, 80);
}

// The app's headless run, which nobody watches: no crowd figure writes a pose, near the camera or
// far, while its clock and states run on; watched again, it writes the pose of that very frame.
TEST_F(NearAndFarZombie, ARunNobodyWatchesWritesNoFigurePoseWhileItsStatesRunOn) {
  engine.SetUnseen(true);
  const std::uint64_t nearVersion = near->Find("Figure/ArmL")->TransformVersion();
  const std::uint64_t farVersion = far->Find("Figure/ArmL")->TransformVersion();
  for (int i = 0; i < 60; ++i) {
    if (i == 20) near->SendMessage("PlayState", std::string("Hit"));
    engine.RunFrame(kFrame);
  }
  EXPECT_EQ(near->Find("Figure/ArmL")->TransformVersion(), nearVersion);
  EXPECT_EQ(far->Find("Figure/ArmL")->TransformVersion(), farVersion);
  EXPECT_EQ(Anim(*near).GetAnimator().CurrentState(), "Hit");
  EXPECT_NEAR(Anim(*near).GetAnimator().Layers()[0].time, 40 * kFrame, 1e-4f) << "the hit plays on unseen";
  engine.SetUnseen(false);
  engine.RunFrame(kFrame);
  EXPECT_NE(near->Find("Figure/ArmL")->TransformVersion(), nearVersion);
  const std::vector<glm::quat> written = Rotations(*near, *near);
  std::vector<glm::quat> sampled;
  for (const auto& [path, pose] : Anim(*near).GetAnimator().Sample())
    sampled.push_back(glm::normalize(pose.rotation.value_or(near->Find(path)->LocalRotation())));
  ASSERT_EQ(written.size(), sampled.size());
  for (size_t i = 0; i < written.size(); ++i) EXPECT_NEAR(std::abs(glm::dot(written[i], sampled[i])), 1.0f, 1e-5f) << i;
}

// An animator keeps its targets across frames while no node is freed; one freed and made again
// under the same path is the one that gets the pose from then on.
TEST_F(NearAndFarZombie, APartMadeAgainUnderItsPathGetsThePose) {
  engine.RunFrame(kFrame);
  Node& figure = *near->Find("Figure");
  engine.Destroy(*near->Find("Figure/ArmL"));
  engine.RunFrame(kFrame);
  ASSERT_EQ(near->Find("Figure/ArmL"), nullptr);
  Node& again = engine.CreateNode("ArmL", &figure);
  const std::uint64_t version = again.TransformVersion();
  engine.RunFrame(kFrame);
  EXPECT_NE(again.TransformVersion(), version);
  EXPECT_NE(again.LocalRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) << "the walk swings the arm";
}

}  // namespace rr
