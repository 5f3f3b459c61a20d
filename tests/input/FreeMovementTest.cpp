/*
 * Drives the walking, looking and orbiting components through simulated input, one fixed 0.02 s
 * frame at a time, and compares the resulting node positions and angles with values worked out by
 * hand. Input goes in through the callback given to Frame, and the nodes are read once that frame
 * has run. Walking takes its keys from the fixture's bindings, looking from its own mouse axes,
 * and orbiting needs no input.
 */
#include "input/InputFixture.h"
#include "input/Orbit.h"
#include "input/PlayerLook.h"
#include "input/PlayerMove.h"

#include <glm/gtc/quaternion.hpp>

namespace rr::test {
namespace {

using FreeMovement = KeyBindingsFixture;

TEST_F(FreeMovement, PlayerMoveWalksAlongItsOwnAxesOnTheBoundKeys) {
  Build();
  Node& walker = engine.CreateNode("Walker");
  walker.SetEulerAngles({0, 90, 0});  // facing +x: forward is +x, right is -z
  walker.Add<PlayerMove>();
  Frame();
  const glm::vec3 start = walker.Position();
  Frame([](Input& in) { in.PressKey(KeyCode::W); });
  // A move of 0.4 in one 0.02 s frame means a default speed of 20.
  EXPECT_NEAR(glm::distance(walker.Position(), start + glm::vec3(0.4f, 0, 0)), 0.0f, 1e-5f);
  // W is still down from the frame before, as a key stays pressed until it is released.
  Frame([](Input& in) { in.PressKey(KeyCode::S); });  // forward and back together: no move
  EXPECT_NEAR(glm::distance(walker.Position(), start + glm::vec3(0.4f, 0, 0)), 0.0f, 1e-5f);
  Frame([](Input& in) {
    in.ReleaseKey(KeyCode::W);
    in.ReleaseKey(KeyCode::S);
    in.PressKey(KeyCode::D);
  });
  EXPECT_NEAR(glm::distance(walker.Position(), start + glm::vec3(0.4f, 0, -0.4f)), 0.0f, 1e-5f);
}

TEST_F(FreeMovement, PlayerMoveFollowsARebinding) {
  // 105 is the code of I. The file is written before Build because the bindings load on the first
  // frame.
  WriteFile("Forward=105\n");
  Build();
  Node& walker = engine.CreateNode("Walker");
  walker.Add<PlayerMove>().speed = 10.0f;
  Frame();
  Frame([](Input& in) { in.PressKey(KeyCode::W); });
  EXPECT_NEAR(walker.Position().z, 0.0f, 1e-6f);
  Frame([](Input& in) { in.PressKey(KeyCode::I); });
  // Speed 10 for 0.02 s gives 0.2.
  EXPECT_NEAR(walker.Position().z, 0.2f, 1e-5f);
}

TEST_F(FreeMovement, PlayerLookPitchStopsAtNinetyDegreesAndDropsTheFramesMove) {
  Input::Main().SetConfig(*InputConfig::Parse(
      R"({"format": 1, "inputs": [{"name": "Mouse X", "mouseAxis": "X", "sensitivity": 1},
                                  {"name": "Mouse Y", "mouseAxis": "Y", "sensitivity": 1}]})",
      "axes.json", nullptr));
  Node& body = engine.CreateNode("Body");
  Node& view = engine.CreateNode("View", &body);
  PlayerLook& look = view.Add<PlayerLook>();
  look.mouseXInputName = "Mouse X";
  look.mouseYInputName = "Mouse Y";
  look.mouseSensitivity = 50.0f;  // a pixel a frame at dt 0.02 turns a degree
  look.playerBody = &body;
  // The cursor is locked as soon as the component is added, before any frame, and freed when it is
  // disabled.
  EXPECT_TRUE(Input::Main().CursorLocked());
  Frame();
  // 85 pixels up: 85 degrees of pitch, the view looks up.
  Frame([](Input& in) { in.MovePointer({0, -85}); });
  EXPECT_NEAR(look.Pitch(), 85.0f, 1e-3f);
  // Looking up counts down from 360: 360 - 85 = 275.
  EXPECT_NEAR(view.EulerAngles().x, 275.0f, 1e-2f);
  // Ten more would make 95: cut back to 90, the world x angle set to 270, the move dropped.
  Frame([](Input& in) { in.MovePointer({30, -95}); });
  // MovePointer takes a position, not a step: from -85 to -95 is ten pixels, from 0 to 30 is
  // thirty.
  EXPECT_FLOAT_EQ(look.Pitch(), 90.0f);
  EXPECT_NEAR(view.EulerAngles().x, 270.0f, 1e-2f);
  EXPECT_NEAR(body.EulerAngles().y, 30.0f, 1e-2f);  // the yaw still turns the body
  look.SetEnabled(false);
  EXPECT_FALSE(Input::Main().CursorLocked());
  Input::Main().SetConfig({});
}

TEST_F(FreeMovement, OrbitSitsOnTheEllipseAndFollowsItsCentre) {
  Node& centre = engine.CreateNode("Centre");
  for (bool clockwise : {false, true}) {
    centre.SetPosition({0, 0, 0});
    Node& node = engine.CreateNode("Orbiter");
    Orbit& orbit = node.Add<Orbit>();
    orbit.xSpread = 2;
    orbit.zSpread = 1;
    orbit.yOffset = 3;
    // No rotation keeps the orbit at its starting angle, so the expected offset is exactly one
    // xSpread along x: +2, or -2 when clockwise.
    orbit.rotSpeed = 0;
    orbit.rotateClockwise = clockwise;
    orbit.centerPoint = &centre;
    Frame();
    Frame();
    const float x = clockwise ? -2.0f : 2.0f;
    EXPECT_NEAR(glm::distance(node.Position(), glm::vec3(x, 3, 0)), 0.0f, 1e-5f);
    centre.SetPosition({10, 1, -4});
    Frame();
    EXPECT_NEAR(glm::distance(node.Position(), glm::vec3(10 + x, 4, -4)), 0.0f, 1e-5f);
    engine.Destroy(node);
  }
}

TEST_F(FreeMovement, OrbitTravelsAtItsSpeedAndCanFaceItsCentre) {
  Node& centre = engine.CreateNode("Centre");
  Node& node = engine.CreateNode("Camera");
  Orbit& orbit = node.Add<Orbit>();
  // Equal spreads make a circle, so atan2 below gives the travelled angle directly.
  orbit.xSpread = 4;
  orbit.zSpread = 4;
  orbit.rotSpeed = 0.5f;  // radians per second
  orbit.centerPoint = &centre;
  orbit.lookAtCenter = true;
  Frame();
  for (int i = 0; i < 50; ++i) Frame();  // one second: half a radian on
  const glm::vec3 p = node.Position();
  // A frame adds 0.01 radians, so the tolerance allows for about three frames more or less.
  EXPECT_NEAR(std::atan2(p.z, p.x), 0.5f, 0.03f);
  // With the centre at the origin, -p points from the node to it.
  EXPECT_NEAR(glm::dot(node.Forward(), glm::normalize(-p)), 1.0f, 1e-4f);
}

}  // namespace
}  // namespace rr::test
