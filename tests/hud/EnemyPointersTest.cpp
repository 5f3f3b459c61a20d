// Off-screen arrows and last-zombie markers: the projection and glyph rules, and the shipped
// level's pointers following a real wave as the zombies fall.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/TQ_Enemy.h"
#include "combat/TQ_WaveManager.h"
#include "core/TQ_GamePlayManager.h"
#include "hud/EnemyPointers.h"
#include "platform/content/Resources.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/CameraComponent.h"
#include "platform/scene/SceneSystem.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/TextLabel.h"
#include "support/ShippedLevel.h"

namespace rr::test {
namespace {

// No shown arrow lies over the kept-clear corner (the HUD's zombie counters).
bool ClearOf(Node& root, glm::vec4 keep) {
  for (size_t i = 0; i < root.ChildCount(); ++i) {
    Node& n = root.Child(i);
    if (n.Name() != "Arrow" || !n.ActiveSelf()) continue;
    const RectLayout* r = n.Get<RectLayout>();
    const glm::vec2 lo = r->position - r->size * 0.5f, hi = r->position + r->size * 0.5f;
    if (lo.x < keep.z && hi.x > keep.x && lo.y < keep.w && hi.y > keep.y) return false;
  }
  return true;
}

TEST(EnemyPointers, ArrowGlyphFollowsTheDirectionOnTheScreen) {
  struct Case {
    glm::vec2 direction;
    const char* glyph;
  } cases[] = {{{1, 0}, "\u25B6"},  {{0, 1}, "\u25BC"},   {{-1, 0}, "\u25C0"}, {{0, -1}, "\u25B2"},
               {{1, 1}, "\u2198"},  {{-1, 1}, "\u2199"},  {{-1, -1}, "\u2196"}, {{1, -1}, "\u2197"},
               {{1, 0.3f}, "\u25B6"}, {{0.3f, -1}, "\u25B2"}};
  for (const Case& c : cases)
    EXPECT_EQ(EnemyPointers::ArrowFor(c.direction), c.glyph) << c.direction.x << "," << c.direction.y;
}

TEST(EnemyPointers, ProjectsAheadToTheCentreAndMirrorsWhatIsBehind) {
  Engine engine;
  engine.OpenScene("Camera");
  Node& eye = engine.CreateNode("Eye");
  CameraComponent& camera = eye.Add<CameraComponent>();
  camera.fieldOfView = 60.0f;
  const glm::vec2 size{1280.0f, 720.0f};
  glm::vec3 ahead = EnemyPointers::Project(camera, size, {0, 0, 10});
  EXPECT_NEAR(ahead.x, 640.0f, 0.01f);
  EXPECT_NEAR(ahead.y, 360.0f, 0.01f);
  EXPECT_GT(ahead.z, 0.0f);
  // The top edge of the view: half the field of view up.
  glm::vec3 top = EnemyPointers::Project(camera, size, {0, 10.0f * std::tan(glm::radians(30.0f)), 10});
  EXPECT_NEAR(top.y, 0.0f, 0.01f);
  // Right and behind: still to the right, and reported as behind.
  glm::vec3 behind = EnemyPointers::Project(camera, size, {3, 0, -10});
  EXPECT_LT(behind.z, 0.0f);
  EXPECT_GT(behind.x, 640.0f);
}

int ActiveCopies(Node& root, const std::string& name) {
  int n = 0;
  for (size_t i = 0; i < root.ChildCount(); ++i)
    if (root.Child(i).Name() == name && root.Child(i).ActiveSelf()) ++n;
  return n;
}

// No two shown arrows cover each other.
bool ArrowsApart(Node& root) {
  std::vector<const RectLayout*> shown;
  for (size_t i = 0; i < root.ChildCount(); ++i)
    if (root.Child(i).Name() == "Arrow" && root.Child(i).ActiveSelf()) shown.push_back(root.Child(i).Get<RectLayout>());
  for (size_t a = 0; a < shown.size(); ++a)
    for (size_t b = a + 1; b < shown.size(); ++b)
      if (std::abs(shown[a]->position.x - shown[b]->position.x) < shown[a]->size.x &&
          std::abs(shown[a]->position.y - shown[b]->position.y) < shown[a]->size.y)
        return false;
  return true;
}

TEST(EnemyPointers, TheLevelPointsAtTheWaveAndMarksTheLastFew) {
  {
    ShippedLevel level;
    ASSERT_TRUE(level.Loaded());
    Engine& engine = level.engine();
    EnemyPointers* pointers = engine.FindFirst<EnemyPointers>();
    ASSERT_NE(pointers, nullptr) << "the level carries the pointers";
    Node& root = pointers->GetNode();
    // Headless, nothing lays the canvas out: give it the reference size.
    root.Get<RectLayout>()->SetLastRect(Rect{{0, 0}, {1280, 720}});
    ASSERT_TRUE(level.Start());
    engine.RunFrame(1.0f / 60.0f);
    std::vector<TQ_Enemy*> zombies = engine.FindAll<TQ_Enemy>();
    ASSERT_GE(zombies.size(), 4u);
    EXPECT_TRUE(pointers->leftBox->ActiveSelf());
    EXPECT_EQ(pointers->leftText->text, std::to_string(zombies.size()) + " left");

    // Turn the camera to the sky: every zombie is out of view and gets an arrow, up to the limit.
    CameraComponent* camera = CameraComponent::Main();
    ASSERT_NE(camera, nullptr);
    auto lookUp = [&] { camera->GetNode().LookAt(camera->GetNode().Position() + glm::vec3(0, 100, 1)); };
    lookUp();
    engine.RunFrame(1.0f / 60.0f);
    lookUp();
    pointers->EveryFrame();
    // One arrow per direction: zombies that stand the same way share the nearest one's arrow.
    const int expectedArrows = std::min<int>(pointers->maxArrows, static_cast<int>(zombies.size()));
    EXPECT_GE(ActiveCopies(root, "Arrow"), 1);
    EXPECT_LE(ActiveCopies(root, "Arrow"), expectedArrows);
    EXPECT_TRUE(ArrowsApart(root));
    EXPECT_TRUE(ClearOf(root, pointers->keepClear));
    // Every direction round the screen: none lands on the counters.
    for (int a = 0; a < 16; ++a) {
      const float angle = 6.2831853f * a / 16.0f;
      camera->GetNode().LookAt(camera->GetNode().Position() + glm::vec3(std::sin(angle), -0.3f, std::cos(angle)));
      pointers->EveryFrame();
      EXPECT_TRUE(ClearOf(root, pointers->keepClear)) << "looking " << a << "/16 round";
    }
    lookUp();
    pointers->EveryFrame();
    EXPECT_EQ(ActiveCopies(root, "Marker"), 0);

    // Down to two: each is shown, out of view by an arrow whatever the limit.
    for (size_t i = 2; i < zombies.size(); ++i) zombies[i]->Damage(10000.0f);
    engine.RunFrame(1.0f / 60.0f);
    lookUp();
    pointers->EveryFrame();
    EXPECT_EQ(pointers->leftText->text, "2 left");
    EXPECT_GE(ActiveCopies(root, "Arrow"), 1);
    EXPECT_LE(ActiveCopies(root, "Arrow"), 2);
    EXPECT_TRUE(ArrowsApart(root));
    // Turned to one of them it is marked, not pointed at; turned away again, its marker goes.
    camera->GetNode().LookAt(zombies[0]->GetNode().Position() + glm::vec3(0.0f, 1.2f, 0.0f));
    pointers->EveryFrame();
    EXPECT_GE(ActiveCopies(root, "Marker"), 1);
    EXPECT_LE(ActiveCopies(root, "Arrow"), 1);
    lookUp();
    pointers->EveryFrame();
    EXPECT_EQ(ActiveCopies(root, "Marker"), 0);
    EXPECT_GE(ActiveCopies(root, "Arrow"), 1);

    // The last kill ends the game: everything goes.
    zombies[0]->Damage(10000.0f);
    zombies[1]->Damage(10000.0f);
    engine.RunFrame(1.0f / 60.0f);
    EXPECT_TRUE(Log::Contains("Finished Game With Success"));
    EXPECT_FALSE(pointers->leftBox->ActiveSelf());
    EXPECT_EQ(ActiveCopies(root, "Arrow"), 0);
  }
}

}  // namespace
}  // namespace rr::test
