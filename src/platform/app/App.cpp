/*
 * Takes one process from its arguments to its exit status. RunApp answers help, the prefs command
 * and the content check without building an engine; otherwise it sets up the shared state (log,
 * random seed, preferences, input, audio paths), then window, sound, engine and systems, in an
 * order later steps rely on. StartScene then picks and loads the first scene, and a headless or a
 * windowed loop runs the frames. Failures once the engine exists only set a status, so the tools
 * still finish and the teardown at the end still runs.
 */
#include "platform/app/App.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>

#include <SDL.h>

#include "platform/ads/AdNetwork.h"
#include "platform/app/ContentErrorScreen.h"
#include "platform/app/FramePump.h"
#include "platform/app/MemoryRelease.h"
#include "platform/app/Screen.h"
#include "platform/app/Window.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSystem.h"
#include "platform/content/ContentErrors.h"
#include "platform/content/Resources.h"
#include "platform/engine/Log.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Random.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/input/DrivingControls.h"
#include "platform/input/Input.h"
#include "platform/prefs/DataDirectory.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/UiSystem.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsCommand.h"
#include "platform/scene/SceneSystem.h"
#include "platform/app/AppTools.h"
#include "platform/tools/ContentCheck.h"
#include "platform/tools/ReplaySystem.h"

namespace rr {
namespace {

// Status 2, the default, is for a bad command line or play script; callers pass 1 when a
// directory, a file or content fails.
int Fail(const std::string& line, int status = 2) {
  std::cerr << "rotten-road: " << line << "\n";
  return status;
}

// An empty argument means the current content directory, which RunApp has already switched if
// --content was given. Returns 1 for a missing directory or for one or more errors, so scripts can
// test the exit status.
int CheckContent(const std::string& dirArg) {
  std::string dir = dirArg.empty() ? Resources::ContentDirectory() : dirArg;
  if (!std::filesystem::is_directory(dir)) return Fail("content directory '" + dir + "' does not exist", 1);
  auto errors = CheckContentDirectory(dir);
  for (auto& e : errors) std::cout << e.Text() << "\n";
  if (!errors.empty()) {
    std::cout << errors.size() << " content error" << (errors.size() == 1 ? "" : "s") << " in " << dir << "\n";
    return 1;
  }
  std::cout << "content ok: " << dir << "\n";
  return 0;
}

// An empty option takes entry 0 of the build list, digits alone are an index and other text must
// be a listed name. With five scenes, "3" starts the fourth and "5" is refused; "-1" is not all
// digits, so it is looked up as a name.
bool StartScene(const AppOptions& o) {
  SceneSystem& scenes = Scenes::System();
  std::string name = o.scene;
  if (name.empty()) {
    if (Resources::BuildList().empty()) {
      std::cerr << "rotten-road: the build list (build.json in " << Resources::ContentDirectory()
                << ") names no scene\n";
      return false;
    }
    name = Resources::BuildList()[0];
  } else if (std::all_of(name.begin(), name.end(), ::isdigit)) {
    // Digits only, but maybe more than an int holds: compared as text beyond the list's size.
    const size_t count = Resources::BuildList().size();
    // At most nine digits reach stoul, so the largest value is 999999999 and it cannot throw for
    // range; anything longer becomes count, which the next test refuses.
    size_t index = name.size() > 9 ? count : std::stoul(name);
    if (index >= count) {
      std::cerr << "rotten-road: no scene has build index " << name << " (build.json lists " << count << ")\n";
      return false;
    }
    name = Resources::BuildList()[index];
  } else if (scenes.BuildIndexOf(name) < 0) {
    std::cerr << "rotten-road: unknown scene '" << name << "' (not in build.json)\n";
    return false;
  }
  if (!scenes.LoadNow(name)) {
    std::cerr << "rotten-road: scene '" << name << "' failed to load (see the errors above)\n";
    return false;
  }
  return true;
}

}  // namespace

int RunApp(int argc, char** argv, const AppHooks& hooks) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto parsed = ParseAppOptions(args, error);
  if (!parsed) return Fail(error);
  const AppOptions& o = *parsed;
  if (o.help) {
    std::cout << AppUsage();
    return 0;
  }
  // Has to precede the content check and the setup below, which both read
  // Resources::ContentDirectory().
  if (!o.contentDir.empty()) {
    if (!std::filesystem::is_directory(o.contentDir))
      return Fail("content directory '" + o.contentDir + "' does not exist", 1);
    Resources::SetContentDirectory(o.contentDir);
  }
  // The command gets its own resolved directory and returns before Prefs::Open, so the store is
  // not opened here for it.
  if (!o.prefsCommand.empty()) return RunPrefsCommand(o.prefsCommand, DataDirectory::Resolve(o.dataDir), std::cout, std::cerr);
  if (o.checkContent) return CheckContent(*o.checkContent);

  Log::SetEcho(true);
  if (!o.logFile.empty() && !Log::SetFile(o.logFile)) return Fail("cannot write the log file '" + o.logFile + "'", 1);
  // Tests that a seed was given, not its value, so --seed 0 counts too.
  if (o.seed) Random::Seed(*o.seed);
  // From here on, each return has to call Prefs::Close first.
  Prefs::Open(DataDirectory::Resolve(o.dataDir));
  AudioClips::SetContentDirectory(Resources::ContentDirectory());
  AudioClips::SetCacheDirectory(std::filesystem::path(DataDirectory::Resolve(o.dataDir)) / "clip-cache");
  Input::Main().LoadConfig(Resources::ContentDirectory() + "/input/axes.json");
  if (o.touch) DrivingControls::Main().SetTouchShown(true);
  AdNetwork::SetFillOverride(AdNetwork::ParseFill(o.adFill).value_or(AdFill::AsAuthored));
  AppTools tools;
  // Needs the input configuration loaded above, because the play script is read against it.
  if (!tools.Prepare(o, error)) {
    Prefs::Close();
    return Fail(error);
  }

  Window window;
  if (!o.headless) {
    WindowOptions wo;
    wo.width = o.windowWidth;
    wo.height = o.windowHeight;
    if (!window.Create(wo)) {
      Prefs::Close();
      return 1;  // the window wrote its one line (no display: it suggests --headless)
    }
    Screen::Attach(&window);
  } else {
    Screen::SetHeadless({o.windowWidth, o.windowHeight}, {});
  }
  AudioSystem::Init(o.headless);

  // Stays 0 until a step fails; later checks do not replace an earlier failure.
  int status = 0;
  {
    // The engine lives in this inner block so that it is gone before the sound and the window,
    // whose address some of its systems are given, are shut down.
    Engine engine;
    // Headless, only a play script (its screenshots, dumps and clicks) or a dump looks at the frames.
    engine.SetUnseen(o.headless && o.playScript.empty() && o.dumpFile.empty());
    engine.AddSystem<FramePump>(o.headless ? nullptr : &window);
    engine.AddSystem<MemoryRelease>(Scenes::System());  // after the scene system: follows its switches
    if (!o.headless) engine.AddSystem<ContentErrorScreen>();  // after the scene system: sees its failed loads
    PhysicsSystem::Install(engine);
    if (!o.headless) engine.AddSystem<RenderSystem>(&window).SetScreenshot(o.screenshot, o.screenshotAt);
    UiSystem::Ensure();  // the touch driving buttons show even in a scene without a canvas
    ReplaySystem::Install(engine);  // records every scene for the result panel's instant replay
    // Comes before tools.Attach, so systems the game adds here precede the script player and the
    // recorder.
    if (hooks.engineReady) hooks.engineReady(engine, o);
    if (!tools.Attach(engine, error)) {
      status = Fail(error, 1);
    } else if (!StartScene(o)) {
      status = 1;
    } else if (o.headless) {
      // A negative count runs until quit, 0 runs no frame and 3 runs frames 0, 1 and 2.
      for (long frame = 0; (o.frames < 0 || frame < o.frames) && !engine.QuitRequested(); ++frame)
        engine.RunShownFrame(o.dt);
    } else {
      Uint64 last = SDL_GetPerformanceCounter();
      const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
      for (long frame = 0; (o.frames < 0 || frame < o.frames) && !engine.QuitRequested(); ++frame) {
        Uint64 now = SDL_GetPerformanceCounter();
        float real = static_cast<float>(static_cast<double>(now - last) / freq);
        last = now;
        // The first frame has no earlier one to measure from, so it takes o.dt even when real time
        // drives the rest.
        engine.RunShownFrame(frame == 0 || o.fixedDt ? o.dt : real);
        window.Present();
        // The frame cap paces play; fixed-time runs (screenshots, tests) go as fast as they can.
        if (Screen::FrameCap() > 0 && !o.fixedDt) {
          // The budget counts from the frame's start, running and presenting included. With a cap
          // of 60 and 10 ms used, 6.67 ms are left and the delay is 6 ms; the fraction is dropped.
          double left = 1.0 / Screen::FrameCap() - static_cast<double>(SDL_GetPerformanceCounter() - now) / freq;
          if (left > 0.0005) SDL_Delay(static_cast<Uint32>(left * 1000.0));
        }
      }
    }
    // A headless run is a check: content that failed to load while it ran fails it.
    if (status == 0 && o.headless && ContentErrors::Count() > 0)
      status = Fail(std::to_string(ContentErrors::Count()) +
                        " content error(s) while running, the first: " + ContentErrors::First() +
                        " (rotten-road --check-content lists them all)",
                    1);
    // Skipped after a failure, while Finish below runs either way and may turn a 0 into 1.
    if (status == 0 && hooks.beforeExit) hooks.beforeExit(engine);
    status = tools.Finish(engine, status);
    // Printed after the hook and before Prefs::Close, so it includes what the hook stored.
    if (o.dumpPrefs) std::cout << DumpPrefsJson() << "\n";
  }
  AudioSystem::Shutdown();
  // Detached first, so that Screen does not keep pointing at a destroyed window.
  Screen::Attach(nullptr);
  window.Destroy();
  Prefs::Close();
  Log::SetFile("");
  return status;
}

}  // namespace rr
