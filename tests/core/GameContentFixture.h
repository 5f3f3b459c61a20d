#pragma once
// A throwaway game: content with the three data assets (N waves, one vehicle template), an
// in-memory preference store and a captured log. Tests add scenes and templates as they need.
#include <gtest/gtest.h>

#include <string>

#include "platform/content/Resources.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/prefs/Prefs.h"
#include "support/TempContent.h"

namespace rr::test {

class GameContentFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Prefs::OpenInMemory();
    PhysicsSystem::Install(engine, std::string(RR_SOURCE_DIR) + "/content");  // the game's layers
    Log::StartCapture();
    content.Write("assets/TQ_Settings.json",
                  R"({"format":1,"type":"TQ_Settings","timeScale":1,"playerTag":"Player",
                      "explosion":"template:Boom","pointsCanvas":"template:Popup"})");
    content.Write("templates/Boom.json", R"({"format":1,"node":{"name":"Boom"}})");
    content.Write("templates/Popup.json",
                  R"({"format":1,"node":{"name":"Popup","components":[{"type":"SpineTestPopup"}]}})");
    // A vehicle that floats where it is spawned, so nothing but the test moves it.
    content.Write("templates/Car.json", R"({"format":1,"node":{"name":"Car","components":[
        {"type":"RigidBody","useGravity":false,"mass":1000},
        {"type":"VehicleController","lowBeamHeadlights":["Lamp"]},
        {"type":"TQ_PlayerManager","hp":100,"armor":10}],
      "children":[{"name":"Body","components":[{"type":"BoxCollider","size":[1.8,0.8,4]}]},
        {"name":"Lamp","active":false},
        {"name":"Wheel","position":[0,0,1],"components":[{"type":"WheelCollider"}]}]}})");
    content.Write("assets/TQ_PlayerVehicles.json",
                  R"({"format":1,"type":"TQ_PlayerVehicles","playerVehicles":[{"vehicle":"template:Car","price":0}]})");
    WriteWaves(3);
  }
  void TearDown() override {
    Log::StopCapture();
    Prefs::Close();
    Time::SetScale(1.0f);
  }

  /// Replaces the wave list with `count` waves; wave i plays scene "Level", bonus 100 × (i + 1).
  void WriteWaves(int count) {
    std::string waves;
    for (int i = 0; i < count; ++i)
      waves += std::string(i ? "," : "") + R"({"sceneName":"Level","waveCompletedPoints":)" + std::to_string(100 * (i + 1)) + "}";
    content.Write("assets/TQ_Waves.json", R"({"format":1,"type":"TQ_Waves","wave":[)" + waves + "]}");
  }

  Engine engine;  // before the content: templates are nodes, and the content goes first
  TempContent content;
};

}  // namespace rr::test
