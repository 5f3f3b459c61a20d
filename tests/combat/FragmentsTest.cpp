/*
 * Tests pieces of a breakable stack that hang frozen as kinematic bodies until something other
 * than another piece strikes them. Some tests hand a made-up contact straight to the component to
 * pin the threshold, others let the physics produce the collision. In both, a piece's freed flag
 * and its body's kinematic flag are checked as opposites.
 */
#include "CombatPhysicsFixture.h"
#include "combat/TQ_Fragments.h"
#include "platform/engine/Log.h"
#include "platform/physics/Contact.h"

namespace rr::test {
namespace {

struct Fragments : CombatPhysics {
  Fragments() { Ground(); }

  // A piece of a breakable stack: a box on the Fragment layer, added inactive so the body and the
  // fragment come alive together as they do from a template.
  TQ_Fragments& Piece(const std::string& name, glm::vec3 at) {
    Node& n = engine.CreateNode(name);
    n.SetActive(false);
    n.SetLayer(Layer("Fragment"));
    n.SetPosition(at);
    n.Add<RigidBody>();
    n.Add<BoxCollider>();
    auto& f = n.Add<TQ_Fragments>();
    n.SetActive(true);
    return f;
  }
};

TEST_F(Fragments, StaysFrozenInTheAirUntilStruck) {
  TQ_Fragments& piece = Piece("Piece", {0.0f, 4.0f, 0.0f});
  ASSERT_TRUE(piece.rigid);
  EXPECT_TRUE(piece.rigid->isKinematic);
  Frames(60);
  EXPECT_NEAR(piece.GetNode().Position().y, 4.0f, 1e-5f) << "physics does not move a frozen piece";
  EXPECT_FALSE(piece.Freed());
}

TEST_F(Fragments, AnythingButAnotherPieceKnocksItLooseAtTheThreshold) {
  struct Case {
    const char* what;
    glm::vec3 relativeVelocity;
    bool otherIsFragment;
    bool freed;
  };
  const Case cases[] = {
      {"exactly the threshold", {0.0f, -0.05f, 0.0f}, false, true},
      {"just below it", {0.0f, -0.0499f, 0.0f}, false, false},
      {"a hard hit", {12.0f, 0.0f, 3.0f}, false, true},
      {"another piece, hard", {12.0f, 0.0f, 3.0f}, true, false},
  };
  // A new piece for each case, because one that has been freed stays loose and would spoil the
  // next result.
  for (const Case& c : cases) {
    TQ_Fragments& piece = Piece(c.what, {0.0f, 4.0f, 0.0f});
    Node& other = engine.CreateNode("Other");
    if (c.otherIsFragment) other.SetLayer(Layer("Fragment"));
    // Only the other node and the relative velocity are filled in. The length of that velocity
    // decides: 0.05 frees the piece and 0.0499 does not.
    Contact contact;
    contact.otherNode = &other;
    contact.relativeVelocity = c.relativeVelocity;
    piece.ContactBegin(contact);
    EXPECT_EQ(piece.Freed(), c.freed) << c.what;
    EXPECT_EQ(piece.rigid->isKinematic, !c.freed) << c.what;
  }
}

TEST_F(Fragments, AFallingPieceLeavesTheOnesItLandsOnFrozen) {
  TQ_Fragments& bottom = Piece("Bottom", {0.0f, 0.5f, 0.0f});
  TQ_Fragments& top = Piece("Top", {0.0f, 3.0f, 0.0f});
  // Loosened through the body alone, without a contact, so the piece falls while still on the
  // Fragment layer and lands as a piece on a piece.
  top.rigid->SetKinematic(false);  // already loose, as if struck earlier
  Frames(90);
  EXPECT_LT(top.GetNode().Position().y, 2.0f) << "the loose piece fell onto the other";
  EXPECT_FALSE(bottom.Freed());
  EXPECT_TRUE(bottom.rigid->isKinematic);
  // A tight tolerance: the landing must not even nudge the lower piece.
  EXPECT_NEAR(bottom.GetNode().Position().y, 0.5f, 1e-5f);
}

TEST_F(Fragments, AVehicleRunningIntoThePieceFreesItForGood) {
  TQ_Fragments& piece = Piece("Piece", {0.0f, 2.0f, 0.0f});
  Node& car = Box("Car", {-4.0f, 2.0f, 0.0f}, {2.0f, 1.0f, 1.0f}, false);
  // The centres are 4 m apart, so at 10 m/s the car reaches the piece well within the first run of
  // frames.
  car.Get<RigidBody>()->SetVelocity({10.0f, 0.0f, 0.0f});
  Frames(30);
  ASSERT_TRUE(piece.Freed());
  EXPECT_FALSE(piece.rigid->isKinematic);
  Frames(90);
  EXPECT_LT(piece.GetNode().Position().y, 1.0f) << "it fell under gravity once loose";
  EXPECT_FALSE(piece.rigid->isKinematic) << "nothing freezes it again";
}

TEST_F(Fragments, WithoutABodySaysHowToFixTheTemplate) {
  Log::StartCapture();
  Node& n = engine.CreateNode("Bare");
  n.Add<TQ_Fragments>();
  Contact contact;
  // Far above the threshold, so the speed alone gives the component no reason to ignore the
  // contact before it needs the missing body.
  contact.relativeVelocity = {5.0f, 0.0f, 0.0f};
  n.Get<TQ_Fragments>()->ContactBegin(contact);  // no crash
  EXPECT_TRUE(Log::Contains("TQ_Fragments on 'Bare' needs a RigidBody on the same node; add one to the template."));
  Log::StopCapture();
}

}  // namespace
}  // namespace rr::test
