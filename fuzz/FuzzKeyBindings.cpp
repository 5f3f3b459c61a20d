// The key-binding file "input.settings": any bytes load without a crash, and what loads saves
// back to a file that loads the same keys.
#include "FuzzSupport.h"

#include "platform/engine/Json.h"

#include "input/GameInput.h"
#include "input/InputComponent.h"
#include "platform/prefs/DataDirectory.h"

using namespace rr;

namespace {

// The scene node is built on the first call only; the static pointer then hands the same GameInput
// to every later input.
GameInput& Bindings() {
  static GameInput* game = [] {
    Engine& engine = fuzz::TheEngine();
    DataDirectory::Resolve((fuzz::Scratch() / "data").string());
    nlohmann::json node = {{"name", "Controls"}, {"children", nlohmann::json::array()}};
    nlohmann::json list = nlohmann::json::array();
    for (const char* name : {"Forward", "Back", "Left", "Right", "Fire"}) {
      // Each action gets a child node of its own with a "Key" label below it, so for "Fire" the
      // button text path is "Fire/Key".
      nlohmann::json action = {{"type", "InputComponent"},
                               {"_buttonText", std::string(name) + "/Key"},
                               {"_defaultKeyName", name},
                               {"_defaultKeyCode", "W"}};
      nlohmann::json label = {{"name", "Key"}, {"components", {{{"type", "TextLabel"}, {"text", "?"}}}}};
      node["children"].push_back({{"name", name}, {"components", {action}}, {"children", {label}}});
      list.push_back(name);
    }
    node["components"] = {{{"type", "GameInput"}, {"_input", list}}};
    std::vector<ContentError> errors;
    std::shared_ptr<Node> parsed = Resources::ParseNode(node.dump(), "fuzz-controls.json", &errors);
    // The JSON here is fixed, so a failed parse means broken setup rather than a bad input, and
    // the run stops.
    if (!parsed) std::abort();
    return engine.AddToScene(parsed).Get<GameInput>();
  }();
  return *game;
}

std::vector<int> Keys(const GameInput& game) {
  std::vector<int> keys;
  // A handle without a component gives -1 instead of being skipped, so both lists keep the same
  // positions when compared.
  for (const Handle<InputComponent>& a : game.Actions()) keys.push_back(a.Get() ? a.Get()->keyCode() : -1);
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  GameInput& game = Bindings();
  fuzz::WriteFile(game.FilePath(), std::string(reinterpret_cast<const char*>(data), size));
  game.LoadSettings();
  // The reference is what the first load made of the bytes, not the bytes themselves, so malformed
  // input passes as long as saving and loading again gives the same keys.
  std::vector<int> loaded = Keys(game);
  game.SaveSettings();
  game.LoadSettings();
  if (Keys(game) != loaded) std::abort();
  return 0;
}
