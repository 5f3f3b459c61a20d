#pragma once
// An engine with the key-binding component and its actions built in code, a throwaway data
// directory for "input.settings", and frames whose input a test gives them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "input/GameInput.h"
#include "input/InputComponent.h"
#include "platform/content/Resources.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Json.h"

#include "platform/engine/FieldTraits.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/prefs/DataDirectory.h"
#include "platform/ui/TextLabel.h"

namespace rr::test {

/// Starts each frame's input the way the game's frame pump does, then applies the test's presses.
struct TestInputSystem : EngineSystem {
  std::function<void(Input&)> next;
  void BeginFrame() override {
    Input::Main().BeginFrame();
    if (next) next(Input::Main());
    next = nullptr;
    Input::Main().Update(Time::UnscaledDelta());
  }
};

struct Action {
  const char* name;
  KeyCode defaultKey;
};

struct KeyBindingsFixture : ::testing::Test {
  Engine engine;
  TestInputSystem& inputs = engine.AddSystem<TestInputSystem>();
  std::filesystem::path dataDir;
  GameInput* game = nullptr;
  std::vector<InputComponent*> actions;

  KeyBindingsFixture() {
    Log::StartCapture();
    Input::Main().Reset();
    Input::Main().ClearPlayerKeys();
    char pattern[] = "/tmp/rr-keys-XXXXXX";
    dataDir = ::mkdtemp(pattern);
    DataDirectory::Resolve(dataDir.string());
    engine.OpenScene("Options");
  }
  ~KeyBindingsFixture() override {
    Log::StopCapture();
    Input::Main().Reset();
    Input::Main().ClearPlayerKeys();
    Input::Main().SetCursorLocked(false);
    Input::Main().SetKeysCaptured(false);
    std::filesystem::remove_all(dataDir);
  }

  /// The key-binding component with one rebinding button per action, as the controls page has,
  /// loaded through the field tables as content is.
  GameInput& Build(std::vector<Action> list = {{"Forward", KeyCode::W}, {"Back", KeyCode::S},
                                               {"Left", KeyCode::A}, {"Right", KeyCode::D}}) {
    nlohmann::json node = {{"name", "Controls"}, {"children", nlohmann::json::array()}};
    nlohmann::json inputList = nlohmann::json::array();
    for (const Action& a : list) {
      const std::string name = a.name;
      nlohmann::json action = {{"type", "InputComponent"},
                               {"_buttonText", name + "/Key"},
                               {"_defaultKeyName", name},
                               {"_defaultKeyCode", KeyCodeLabel(a.defaultKey)}};
      nlohmann::json label = {{"name", "Key"}, {"components", {{{"type", "TextLabel"}, {"text", "?"}}}}};
      node["children"].push_back({{"name", name}, {"components", {action}}, {"children", {label}}});
      inputList.push_back(name);
    }
    node["components"] = {{{"type", "GameInput"}, {"_input", inputList}}};
    std::vector<ContentError> errors;
    std::shared_ptr<Node> parsed = Resources::ParseNode(node.dump(), "test-controls.json", &errors);
    for (const ContentError& e : errors) ADD_FAILURE() << e.Text();
    Node& added = engine.AddToScene(parsed);
    game = added.Get<GameInput>();
    actions.clear();
    for (const Action& a : list) actions.push_back(added.Find(a.name)->Get<InputComponent>());
    return *game;
  }

  std::string Label(size_t i) const { return actions[i]->buttonText()->text; }
  std::filesystem::path File() const { return dataDir / "input.settings"; }
  void WriteFile(const std::string& bytes) const { std::ofstream(File(), std::ios::binary) << bytes; }
  std::string ReadFile() const {
    std::ifstream in(File(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  /// Runs one frame; `during` presses or releases what this frame's input has.
  void Frame(std::function<void(Input&)> during = nullptr, float dt = 0.02f) {
    inputs.next = std::move(during);
    engine.RunFrame(dt);
  }
};

}  // namespace rr::test
