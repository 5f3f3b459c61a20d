/*
 * Plays the Highway scene twice in one engine with the autopilot, from the same seed, clock and
 * fresh in-memory prefs, and expects equal scene dumps after 1500 frames, 25 seconds of game time.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <fstream>
#include "demo/Autopilot.h"
#include "platform/content/Resources.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneSystem.h"
#include "platform/tools/SceneDump.h"

namespace rr::test {
TEST(ReplayProbe, TwiceInOneProcess) {
  Resources::SetContentDirectory(std::string(RR_SOURCE_DIR) + "/content");
  Log::StartCapture();
  {
    Engine engine;
    PhysicsSystem::Install(engine);
    Autopilot::Install(engine);
    Engine::Clock start;
    nlohmann::json dumps[2];
    for (int run = 0; run < 2; ++run) {
      Prefs::OpenInMemory();
      Random::Seed(99);
      // The second run gets the clock the first began with, so time-based code sees the same
      // times; only the frame number is kept, and it goes on counting from the first run.
      if (run == 0) start = engine.GetClock();
      else { auto f = engine.GetClock().frame; engine.GetClock() = start; engine.GetClock().frame = f; }
      ASSERT_TRUE(Scenes::System().LoadNow("Highway"));
      for (int i = 0; i < 1500; ++i) engine.RunFrame(1.0f / 60.0f);
      dumps[run] = SceneDump::Build(engine)["scenes"][0];
      std::ofstream(std::string("/tmp/probe") + std::to_string(run) + ".json") << dumps[run].dump(1);
    }
    EXPECT_TRUE(dumps[0] == dumps[1]);
  }
  Log::StopCapture();
  Prefs::Close();
}
}
