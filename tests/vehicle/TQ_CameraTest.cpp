/*
 * Puts a camera rig and a car into an empty scene and raises the TQ_GamePlayManager events by
 * hand, as no manager runs here. Build() announces the car, Start() begins the tracking, and each
 * frame after that moves the rig, turns it to the car and changes the field of view. The events
 * and the Time settings are static, so they outlast a single test and have to be left as they were
 * found.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/TQ_GamePlayManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/render/AnimatorComponent.h"
#include "platform/render/CameraComponent.h"
#include "support/TempContent.h"
#include "vehicle/TQ_Camera.h"
#include "vehicle/TQ_PlayerManager.h"

namespace rr::test {
namespace {

// A rig with a child camera (and, if asked, an animator with the two shots) and a vehicle.
struct ChaseCamera : ::testing::Test {
  Engine engine;
  TempContent content;
  TQ_Camera* rig = nullptr;
  CameraComponent* camera = nullptr;
  AnimatorComponent* animator = nullptr;
  TQ_PlayerManager* vehicle = nullptr;

  ChaseCamera() {
    Log::StartCapture();
    // Both clips hold the camera at a fixed place away from the rig's center, so a local position
    // of zero later proves that the animator has stopped writing to it.
    content.Write("animations/Rig.animator.json", R"({"format":1,"clips":{
        "Intro":{"length":2,"loop":true,"tracks":[{"path":"Camera","position":[[0,3,1,2],[2,3,1,2]]}]},
        "CountDown":{"length":3,"tracks":[{"path":"Camera","position":[[0,-4,2,0],[3,-4,2,0]]}]}},
      "layers":[{"name":"Base","default":"Intro","states":[{"name":"Intro","clip":"Intro"},
        {"name":"CountDown","clip":"CountDown"}]}]})");
    engine.OpenScene("Level");
  }
  ~ChaseCamera() override {
    Log::StopCapture();
    // LongFrame() raises the cap on the frame time, which would otherwise carry over into later
    // tests.
    Time::SetScale(1.0f);
    Time::SetMaximumDelta(1.0f / 3.0f);
  }

  void Build(bool withAnimator, glm::vec3 rigAt = {0, 9, -12}) {
    Node& root = engine.CreateNode("Rig");
    root.SetPosition(rigAt);
    // Kept inactive while it is put together, so that the child camera and the controller name are
    // in place when the rig wakes up.
    root.SetActive(false);
    Node& cam = engine.CreateNode("Camera", &root);
    cam.SetLocalPosition({2, 3, 4});
    camera = &cam.Add<CameraComponent>();
    if (withAnimator) {
      animator = &root.Add<AnimatorComponent>();
      animator->controller = "Rig";
    }
    rig = &root.Add<TQ_Camera>();
    root.SetActive(true);
    vehicle = &engine.CreateNode("Car").Add<TQ_PlayerManager>();
    // Raised after the rig is active, because a rig that has not yet subscribed would miss its
    // vehicle.
    TQ_GamePlayManager::OnPlayerSpawned.Raise(vehicle);
  }
  void Start() { TQ_GamePlayManager::OnGameStarted.Raise(); }
  // One frame long enough that the field of view reaches its target.
  void LongFrame() {
    // The field of view closes its gap at a rate of 3 per second, so 0.34 s gives just over 1 and
    // lands on the target. The usual cap would cut the frame to a third of a second.
    Time::SetMaximumDelta(1.0f);
    engine.RunFrame(0.34f);
  }
  Node& Rig() { return rig->GetNode(); }
};

TEST_F(ChaseCamera, WorkedCasesOfHeightFieldOfViewAndSideways) {
  struct Case {
    const char* what;
    glm::vec3 vehicle;  // relative to the origin (0, 5, 0)
    float field, fov, height, x;
  };
  // The field value drives both results: at 0.5 the view is 60 - 40 * 0.5 = 40 degrees and the
  // height 5 + 20 * 0.5 = 15. Sideways the rig follows by a tenth, so 10 gives 1.
  const Case cases[] = {
      {"30 away: half way", {0, 0, 30}, 0.5f, 40.0f, 15.0f, 0.0f},
      {"closer than minDistance", {0, 0, 6}, 0.0f, 60.0f, 5.0f, 0.0f},
      {"beyond maxDistance", {0, 0, 80}, 1.0f, 20.0f, 25.0f, 0.0f},
      {"sideways by 10", {10, 0, 0}, 0.0f, 60.0f, 5.0f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Build(false, {0, 9, 0});
    Start();
    // The rig was built at height 9; the start of the game brings its origin to 5.
    EXPECT_EQ(rig->Origin(), glm::vec3(0, 5, 0));
    vehicle->GetNode().SetPosition(glm::vec3(0, 5, 0) + c.vehicle);
    LongFrame();
    EXPECT_NEAR(rig->field, c.field, 1e-5f);
    EXPECT_NEAR(camera->fieldOfView, c.fov, 1e-3f);
    EXPECT_NEAR(Rig().Position().y, c.height, 1e-4f);
    EXPECT_NEAR(Rig().Position().x, c.x, 1e-4f);
    glm::vec3 toVehicle = glm::normalize(vehicle->GetNode().Position() - Rig().Position());
    EXPECT_NEAR(glm::dot(Rig().Forward(), toVehicle), 1.0f, 1e-5f);
    // Each pass builds a new pair, and an old rig left behind would still hear the events raised
    // for it.
    engine.Destroy(Rig());
    engine.Destroy(vehicle->GetNode());
    engine.RunFrame(0.02f);
  }
}

TEST_F(ChaseCamera, RollsWithTheSummedSidewaysPositions) {
  Build(false, {0, 5, 0});
  Start();
  vehicle->GetNode().SetPosition({10, 5, 0});
  engine.RunFrame(0.02f);
  // Up as a look-at without roll would have it, against the rig's.
  glm::vec3 f = Rig().Forward();
  // Takes the part along the view direction out of world up, which leaves the up of a camera
  // without roll.
  glm::vec3 plainUp = glm::normalize(glm::vec3(0, 1, 0) - f.y * f);
  // Rounding can push the dot product slightly past 1, where acos gives NaN.
  float roll = glm::degrees(std::acos(std::clamp(glm::dot(plainUp, Rig().Up()), -1.0f, 1.0f)));
  // A quarter of a degree per unit of rig x (1) plus car x (10), so 2.75 degrees.
  EXPECT_NEAR(roll, 0.25f * (1.0f + 10.0f), 1e-2f);
}

TEST_F(ChaseCamera, StartsAtFiveDegreesAndWidensTowardTheTarget) {
  Build(false);
  Start();
  EXPECT_EQ(camera->fieldOfView, 5.0f);
  vehicle->GetNode().SetPosition(rig->Origin());
  engine.RunFrame(0.02f);
  // A frame of 0.02 s closes 0.06 of the gap of 55, which gives 8.3 degrees.
  EXPECT_NEAR(camera->fieldOfView, 5.0f + 55.0f * 0.06f, 1e-4f);
  engine.RunFrame(0.02f);
  EXPECT_GT(camera->fieldOfView, 8.3f);
  EXPECT_LT(camera->fieldOfView, 60.0f);
}

TEST_F(ChaseCamera, AStallCutToTheLongestFrameJumpsStraightToTheTarget) {
  Build(false);
  Start();
  vehicle->GetNode().SetPosition(rig->Origin());
  // Five seconds are cut to a third of a second, and at 3 per second that is exactly the whole
  // gap.
  engine.RunFrame(5.0f);  // the engine's own cap, not a raised one
  EXPECT_EQ(camera->fieldOfView, 60.0f);
}

TEST_F(ChaseCamera, TheCountDownPlaysItsShotAndTheGameStartPutsTheCameraOnTheRig) {
  Build(true);
  rig->canTrack = false;  // as the level's rig is authored: it holds still for the shots
  engine.RunFrame(0.02f);
  EXPECT_EQ(animator->GetAnimator().CurrentState(), "Intro");
  EXPECT_EQ(Rig().Position(), glm::vec3(0, 9, -12));
  TQ_GamePlayManager::OnCountDownStarted.Raise();
  // 0.6 s, well inside the 3 s of the count-down clip.
  for (int i = 0; i < 30; ++i) engine.RunFrame(0.02f);
  EXPECT_EQ(animator->GetAnimator().CurrentState(), "CountDown");
  Start();
  EXPECT_TRUE(rig->canTrack);
  EXPECT_FALSE(animator->IsEnabled());
  EXPECT_EQ(camera->GetNode().LocalPosition(), glm::vec3(0.0f));
  // Only the height changes, from 9 to 5; x and z stay where the rig was built.
  EXPECT_EQ(Rig().Position(), glm::vec3(0, 5, -12));
  engine.RunFrame(0.02f);
  EXPECT_EQ(camera->GetNode().LocalPosition(), glm::vec3(0.0f));  // the animator no longer moves it
}

TEST_F(ChaseCamera, DoesNotTrackWithoutAVehicleOrOnceItIsGone) {
  Build(false, {0, 5, 0});
  Start();
  vehicle->GetNode().SetPosition({0, 5, 30});
  engine.RunFrame(0.02f);
  glm::vec3 tracked = Rig().Position();
  engine.Destroy(vehicle->GetNode());
  engine.RunFrame(0.02f);
  engine.RunFrame(0.02f);
  // The rig stays at its last tracked place rather than going back to its origin.
  EXPECT_EQ(Rig().Position(), tracked);
}

TEST_F(ChaseCamera, LeavesTheEventsWhenDisabled) {
  // Counted relative to what is there already, since the event is static and may have other
  // listeners.
  size_t before = TQ_GamePlayManager::OnGameStarted.Count();
  Build(false);
  EXPECT_EQ(TQ_GamePlayManager::OnGameStarted.Count(), before + 1);
  rig->SetEnabled(false);
  EXPECT_EQ(TQ_GamePlayManager::OnGameStarted.Count(), before);
  EXPECT_EQ(TQ_GamePlayManager::OnPlayerSpawned.Count(), 0u);
}

}  // namespace
}  // namespace rr::test
