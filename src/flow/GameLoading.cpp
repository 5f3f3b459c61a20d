/*
 * Begin starts the asynchronous load, and one frame later holds back its activation and swaps the
 * icon for the panel. From then on EveryFrame turns the load's progress into the bar and the hint,
 * and Release either lets the level in or, after Fail, opens the garage. The three share async,
 * failed and released; an empty async means that nothing is loading.
 */
#include "flow/GameLoading.h"

#include <cctype>

#include "flow/LoadLevel.h"
#include "platform/engine/FieldTraits.h"
#include "platform/engine/Log.h"
#include "platform/input/Input.h"
#include "platform/input/KeyCodeField.h"
#include "platform/scene/SceneSystem.h"
#include "platform/ui/ImageWidget.h"
#include "platform/ui/TextLabel.h"

namespace rr {

void GameLoading::Describe(TypeBuilder<GameLoading>& t) {
  t.Field("_keyCode", &GameLoading::_keyCode)
      .Field("_gamepadKeyCode", &GameLoading::_gamepadKeyCode)
      .Field("loadingInfo", &GameLoading::loadingInfo)
      .Field("loadingIcon", &GameLoading::loadingIcon)
      .Field("progressImage", &GameLoading::progressImage)
      .Field("title", &GameLoading::title)
      .Field("message", &GameLoading::message)
      .Field("readyText", &GameLoading::readyText)
      .Field("waitText", &GameLoading::waitText)
      .Operation("Release", &GameLoading::Release);
}
RR_REGISTER(GameLoading)

namespace {
void Show(const Handle<Node>& node, bool on) {
  if (Node* n = node.Get()) n->SetActive(on);
}
void Say(const Handle<TextLabel>& label, const std::string& text) {
  if (TextLabel* l = label.Get()) l->SetText(text);
}
}  // namespace

std::string GameLoading::DisplayName(const std::string& sceneName) {
  std::string out;
  for (size_t i = 0; i < sceneName.size(); ++i) {
    char c = sceneName[i];
    // A space goes only between a lower-case letter and a capital, so a run of capitals stays
    // together: "LevelABFarm" reads "Level ABFarm". The casts keep negative char values out of the
    // character tests, where they are undefined.
    bool wordStarts = i > 0 && std::isupper(static_cast<unsigned char>(c)) &&
                      std::islower(static_cast<unsigned char>(sceneName[i - 1]));
    if (wordStarts) out += ' ';
    out += c;
  }
  return out;
}

void GameLoading::FirstFrame() { StartRoutine(Begin()); }

Routine GameLoading::Begin() {
  std::string name = LoadLevel::levelName.value_or("");
  Say(title, DisplayName(name));
  // An empty or unknown name writes its one error line here and leaves async empty.
  if (name.empty()) Log::Error("Loading screen: no level was named; back to the garage on release.");
  else async = Scenes::LoadAsync(name);
  Show(loadingIcon, true);
  Show(loadingInfo, false);
  co_await NextFrame();
  if (async) async->SetAllowActivation(false);
  // A press during the first frame has already set this; left true, it would block the way back to
  // the garage in Release.
  released = false;
  Show(loadingIcon, false);
  Show(loadingInfo, true);
  if (!async) Fail(name.empty() ? "There is no level to continue yet." : "The level " + name + " is not in this game.");
}

void GameLoading::Fail(const std::string& why) {
  failed = true;
  Say(message, why + "\nPress SPACE or tap here to go back to the garage.");
  if (ImageWidget* bar = progressImage.Get()) bar->GetNode().SetActive(false);
}

void GameLoading::EveryFrame() {
  const Input& input = Input::Main();
  if (input.GetKeyDown(_keyCode) || input.GetKeyDown(_gamepadKeyCode)) Release();
  if (!async || failed) return;
  if (async->HasFailed()) {
    Fail("The level " + async->SceneName() + " could not be loaded.");
    return;
  }
  // The bar is full at a progress of 0.9: 0.45 fills half of it, and from 0.9 on the ready text
  // replaces the wait text.
  float shown = async->Progress() / 0.9f;
  if (ImageWidget* bar = progressImage.Get()) bar->SetFillAmount(shown);
  Say(message, shown >= 1.0f ? readyText : waitText);
}

void GameLoading::Release() {
  if (failed) {
    // Only the first release after a failure opens the garage; repeated presses do not load it
    // again.
    if (!released) Scenes::Load(LoadLevel::kMenuScene);
  } else if (async) {
    async->SetAllowActivation(true);
  }
  released = true;
}

}  // namespace rr
