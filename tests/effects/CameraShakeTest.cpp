/*
 * Runs explosions and shaken nodes through real engine frames and checks the trauma and the pose
 * that result. An inducer waits out its delay, then adds stress to the receivers in range by
 * distance; a receiver turns its trauma into a position and rotation offset and lets it fade at
 * one unit per second. Tests set up nodes and fields first and then step time, mostly in quarter
 * seconds, which floats add without rounding.
 */
#include <gtest/gtest.h>

#include "platform/engine/Json.h"

#include <glm/gtc/quaternion.hpp>

#include "effects/StressReceiver.h"
#include "effects/TraumaInducer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/render/ParticleSystemComponent.h"

namespace rr {
namespace {

struct CameraShake : ::testing::Test {
  Engine engine;
  CameraShake() { engine.OpenScene("Shake"); }

  StressReceiver& Receiver(const std::string& name, glm::vec3 at) {
    Node& n = engine.CreateNode(name);
    n.SetPosition(at);
    return n.Add<StressReceiver>();
  }
  // The delay starts to count in the first frame run afterwards, so a test can still change the
  // returned component's fields.
  TraumaInducer& Inducer(glm::vec3 at) {
    Node& n = engine.CreateNode("Explosion");
    n.SetPosition(at);
    return n.Add<TraumaInducer>();
  }
  void Frames(int n, float dt) {
    for (int i = 0; i < n; ++i) engine.RunFrame(dt);
  }
};

// Rotations compared as orientations: Euler angles may come back as another equal triple.
void ExpectSameRotation(const glm::quat& a, const glm::quat& b) {
  // A quaternion and its negative are the same rotation, hence the absolute value. The tolerance
  // lets through a difference of about 0.16 degrees.
  EXPECT_GT(std::abs(glm::dot(a, b)), 1.0f - 1e-6f) << "rotations differ";
}

TEST_F(CameraShake, InducerStressFallsOffWithDistanceAfterItsDelay) {
  struct Case {
    float distance;
    float trauma;
  };
  // Expected values follow 0.6 * (1 - (d / 45)^2): at 22.5 that is 0.6 * 0.75 = 0.45, at 30 it is
  // 0.6 * 5/9. At 46 the formula goes below zero, yet the receiver has to stay at 0.
  const Case cases[] = {{0.0f, 0.6f}, {22.5f, 0.45f}, {30.0f, 0.6f * (1.0f - 4.0f / 9.0f)}, {45.0f, 0.0f}, {46.0f, 0.0f}};
  const glm::vec3 origin{3.0f, 1.0f, -2.0f};
  const glm::vec3 direction = glm::vec3(1.0f, 2.0f, -2.0f) / 3.0f;  // unit length, off every axis
  std::vector<StressReceiver*> receivers;
  for (const Case& c : cases) receivers.push_back(&Receiver("Cam", origin + c.distance * direction));
  Inducer(origin);

  Frames(4, 0.25f);  // first frame at 0.25 s; the default delay of 1 s is not over at 1.0 s
  for (auto* r : receivers) EXPECT_EQ(r->Trauma(), 0.0f);
  // The wait began at 0.25 s, so it ends in this frame, at 1.25 s. The full stress is expected
  // here, before any of it has faded.
  Frames(1, 0.25f);
  for (size_t i = 0; i < receivers.size(); ++i)
    EXPECT_NEAR(receivers[i]->Trauma(), cases[i].trauma, 1e-5f) << "receiver at distance " << cases[i].distance;
}

TEST_F(CameraShake, StressAtFollowsTheQuadraticFallOff) {
  TraumaInducer inducer;
  EXPECT_FLOAT_EQ(inducer.StressAt(0.0f), 0.6f);
  EXPECT_FLOAT_EQ(inducer.StressAt(22.5f), 0.45f);
  EXPECT_FLOAT_EQ(inducer.StressAt(45.0f), 0.0f);
  // 0.6 * (1 - (46 / 45)^2) is about -0.027; the formula itself is not cut at zero, so whoever
  // applies it has to keep such values from lowering trauma.
  EXPECT_LT(inducer.StressAt(46.0f), 0.0f) << "out of range adds nothing";
}

TEST_F(CameraShake, InducerActsOnceAndSkipsInactiveNodes) {
  StressReceiver& near = Receiver("Near", {1.0f, 0.0f, 0.0f});
  StressReceiver& hidden = Receiver("Hidden", {0.0f, 0.0f, 0.0f});
  hidden.GetNode().SetActive(false);
  StressReceiver& switchedOff = Receiver("Off", {0.0f, 0.0f, 0.0f});
  switchedOff.SetEnabled(false);
  TraumaInducer& inducer = Inducer({0.0f, 0.0f, 0.0f});
  inducer.Delay = 0.25f;
  // The first frame starts the wait and the second ends it.
  Frames(2, 0.25f);
  EXPECT_NEAR(near.Trauma(), inducer.StressAt(1.0f), 1e-6f);
  EXPECT_EQ(hidden.Trauma(), 0.0f);
  EXPECT_FLOAT_EQ(switchedOff.Trauma(), 0.6f) << "its node is active, so it is reached";
  // Trauma fades from here; a second stress would show as a rise.
  float last = near.Trauma();
  // Eight frames take 0.4 off a trauma of about 0.6, so it never reaches zero and has to fall in
  // each of them.
  for (int i = 0; i < 8; ++i) {
    Frames(1, 0.05f);
    EXPECT_LT(near.Trauma(), last + 1e-7f);
    last = near.Trauma();
  }
  // The inducer's wait has ended and left no routine behind that could strike again.
  EXPECT_EQ(engine.RoutineCount(), 0u);
}

TEST_F(CameraShake, InducerStartsTheParticlesOnItsNodeAndBelowWhenItStrikes) {
  TraumaInducer& inducer = Inducer({});
  Node& blast = inducer.GetNode();
  blast.SetActive(false);  // authored as it would be: the fields are set before the effects come alive
  // Smoke is a child and sparks a grandchild, so the search has to go deeper than one level.
  Node& smoke = engine.CreateNode("Smoke", &blast);
  Node& sparks = engine.CreateNode("Sparks", &smoke);
  std::vector<ParticleSystemComponent*> effects;
  for (Node* n : {&blast, &smoke, &sparks}) {
    auto& p = n->Add<ParticleSystemComponent>();
    // Otherwise activating the blast would start the effects itself and hide whether the inducer
    // did.
    p.playOnEnable = false;
    effects.push_back(&p);
  }
  blast.SetActive(true);
  Frames(4, 0.25f);
  for (auto* p : effects) EXPECT_FALSE(p->IsPlaying()) << "not before the delay";
  Frames(1, 0.25f);
  for (auto* p : effects) EXPECT_TRUE(p->IsPlaying()) << p->GetNode().Name();
}

TEST_F(CameraShake, TwoInducersAddUpAndTheTotalIsCutAtOne) {
  StressReceiver& cam = Receiver("Cam", {0.0f, 0.0f, 0.0f});
  Inducer({0.0f, 0.0f, 0.0f});
  Inducer({0.0f, 0.0f, 0.0f});
  Frames(5, 0.25f);
  // 0.6 + 0.6 would be 1.2. Both strike in this fifth frame, so no fading comes between them and
  // the limit is met exactly.
  EXPECT_EQ(cam.Trauma(), 1.0f);
}

TEST_F(CameraShake, InduceStressKeepsTraumaWithinZeroAndOne) {
  StressReceiver& cam = Receiver("Cam", {});
  cam.InduceStress(0.3f);
  EXPECT_FLOAT_EQ(cam.Trauma(), 0.3f);
  cam.InduceStress(5.0f);
  EXPECT_EQ(cam.Trauma(), 1.0f);
  // Falls from the clamped 1, not from the 5.3 asked for, and stops at 0 instead of -6.
  cam.InduceStress(-7.0f);
  EXPECT_EQ(cam.Trauma(), 0.0f);
}

TEST_F(CameraShake, FullTraumaStaysWithinTheMaximumShake) {
  StressReceiver& cam = Receiver("Cam", {});
  float largestTranslation = 0.0f, largestAngle = 0.0f;
  for (int i = 0; i < 600; ++i) {
    cam.InduceStress(1.0f);  // keep the strength at 1 while the noise runs through many values
    Frames(1, 1.0f / 60.0f);
    for (int axis = 0; axis < 3; ++axis) {
      // The limits hold for each axis alone; the whole offset vector may be longer than 0.75.
      largestTranslation = std::max(largestTranslation, std::abs(cam.LastPositionOffset()[axis]));
      largestAngle = std::max(largestAngle, std::abs(cam.LastRotationOffset()[axis]));
    }
  }
  EXPECT_LE(largestTranslation, 0.75f);
  EXPECT_LE(largestAngle, 5.0f);
  EXPECT_GT(largestTranslation, 0.2f) << "the node does shake";
  EXPECT_GT(largestAngle, 1.0f) << "the node does turn";
}

TEST_F(CameraShake, TraumaFadesInOneSecondAndThePoseComesBack) {
  StressReceiver& cam = Receiver("Cam", {1.0f, 2.0f, 3.0f});
  Node& node = cam.GetNode();
  node.SetLocalEulerAngles({10.0f, 20.0f, 30.0f});
  const glm::quat rest = node.LocalRotation();
  // Without this step the fourth quarter-second frame would end at 1.0 s, a lattice point, and the
  // check for a remaining offset below would see zero.
  Frames(1, 0.01f);  // off the noise lattice: at whole multiples of 1/25 s every offset is 0
  cam.InduceStress(1.0f);
  Frames(1, 0.25f);
  EXPECT_FLOAT_EQ(cam.Trauma(), 0.75f);
  EXPECT_GT(glm::length(node.LocalPosition() - glm::vec3(1.0f, 2.0f, 3.0f)), 1e-3f) << "shaking";
  // Trauma goes 0.75, 0.5, 0.25, 0. A frame computes its offset from the trauma it starts with and
  // fades afterwards, so the last of these still shakes with 0.25.
  Frames(3, 0.25f);
  EXPECT_EQ(cam.Trauma(), 0.0f);
  EXPECT_GT(glm::length(cam.LastPositionOffset()), 0.0f) << "the last shaking frame's offset is still applied";
  // Starts with no trauma: the old offset is taken off and no new one is put on.
  Frames(1, 0.25f);
  EXPECT_NEAR(glm::length(node.LocalPosition() - glm::vec3(1.0f, 2.0f, 3.0f)), 0.0f, 1e-5f);
  ExpectSameRotation(node.LocalRotation(), rest);
  EXPECT_EQ(cam.LastPositionOffset(), glm::vec3(0.0f));
  EXPECT_EQ(cam.LastRotationOffset(), glm::vec3(0.0f));
}

TEST_F(CameraShake, TraumaExponentShapesTheStrength) {
  StressReceiver& cam = Receiver("Cam", {});
  cam.TraumaExponent = 2.0f;
  cam.InduceStress(0.5f);
  // 0.5 squared. The offset limits scale with this strength, not with the trauma: 0.1875 for
  // position and 1.25 degrees for rotation.
  EXPECT_FLOAT_EQ(cam.Shake(), 0.25f);
  Frames(1, 0.01f);
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_LE(std::abs(cam.LastPositionOffset()[axis]), 0.75f * 0.25f);
    EXPECT_LE(std::abs(cam.LastRotationOffset()[axis]), 5.0f * 0.25f);
  }
}

TEST_F(CameraShake, MovementByOthersDuringTheShakeIsKept) {
  StressReceiver& cam = Receiver("Cam", {0.0f, 1.0f, 0.0f});
  Node& node = cam.GetNode();
  cam.InduceStress(1.0f);
  Frames(1, 0.25f);
  // The receiver has to take off just its own last offset. Putting back a pose saved when the
  // shake began would undo this move and the turn after it.
  node.Translate({5.0f, 0.0f, 0.0f}, Space::World);  // a follow camera moving the node meanwhile
  node.RotateAround({0.0f, 1.0f, 0.0f}, 90.0f, Space::World);
  Frames(1, 0.25f);
  node.Translate({0.0f, 0.0f, -2.0f}, Space::World);
  // Trauma is used up after four frames in all and the fifth clears the offset; the sixth is to
  // spare. What remains is the start plus both moves: (0, 1, 0) + (5, 0, 0) + (0, 0, -2).
  Frames(4, 0.25f);
  EXPECT_NEAR(glm::length(node.LocalPosition() - glm::vec3(5.0f, 1.0f, -2.0f)), 0.0f, 1e-4f);
  ExpectSameRotation(node.LocalRotation(), glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f)));
}

TEST_F(CameraShake, FieldsAreRegisteredForContent) {
  const TypeInfo& r = StressReceiver::StaticType();
  ASSERT_NE(r.FindField("TraumaExponent"), nullptr);
  // Content refers to these fields by name, so renaming one or changing its default alters content
  // that relies on it.
  EXPECT_EQ(r.FindField("MaximumAngularShake")->DefaultValue(), nlohmann::json::array({5.0, 5.0, 5.0}));
  EXPECT_EQ(r.FindField("MaximumTranslationShake")->DefaultValue(), nlohmann::json::array({0.75, 0.75, 0.75}));
  EXPECT_NE(r.FindOperation("InduceStress"), nullptr);
  const TypeInfo& i = TraumaInducer::StaticType();
  EXPECT_EQ(i.FindField("Delay")->DefaultValue(), 1.0);
  // Compared as float because 0.6 has no exact binary form; the other defaults here do and can be
  // compared exactly.
  EXPECT_FLOAT_EQ(i.FindField("MaximumStress")->DefaultValue().get<float>(), 0.6f);
  EXPECT_EQ(i.FindField("Range")->DefaultValue(), 45.0);
}

}  // namespace
}  // namespace rr
