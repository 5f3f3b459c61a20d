#include "platform/ui/UiSystem.h"

#include "platform/render/RenderSystem.h"
#include "platform/ui/TouchDrivingOverlay.h"

#include <algorithm>

namespace rr {

UiSystem& UiSystem::Ensure() {
  Engine& engine = Engine::Current();
  UiSystem* system = engine.GetSystem<UiSystem>();
  if (!system) system = &engine.AddSystem<UiSystem>();
  system->HandToRenderer();
  return *system;
}

UiSystem::~UiSystem() {
  if (providerId_ == 0 || !Engine::Exists()) return;
  if (RenderSystem* render = Engine::Current().GetSystem<RenderSystem>()) render->RemoveCanvasProvider(providerId_);
}

void UiSystem::HandToRenderer() {
  if (providerId_ != 0) return;
  RenderSystem* render = Engine::Current().GetSystem<RenderSystem>();
  if (!render) return;
  providerId_ = render->AddCanvasProvider([this](glm::ivec2 size, std::vector<DrawList2D>& out) {
    if (builtFrame_ != Engine::Current().GetClock().frame) Build(glm::vec2(size));
    out.insert(out.end(), frame_.lists.begin(), frame_.lists.end());
  });
}

void UiSystem::Render() {
  HandToRenderer();  // the render system may have come after the first canvas
  if (builtFrame_ != Engine::Current().GetClock().frame) Build(glm::vec2(Input::Main().ScreenSize()));
}

void UiSystem::Route(const Input& input) {
  if (!built_) Build(glm::vec2(input.ScreenSize()));
  router_.Route(input, frame_.targets);
}

void UiSystem::Build(glm::vec2 screenSize) {
  std::vector<Canvas*> canvases = Engine::Current().FindAll<Canvas>();
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  UiFrame frame;
  for (Canvas* canvas : canvases) canvas->Build(screenSize, frame);
  if (DrivingControls::Main().TouchShown())
    frame.lists.push_back(DrawTouchDrivingControls(DrivingControls::Main(), Input::Main()));
  frame_ = std::move(frame);
  built_ = true;
  builtFrame_ = Engine::Current().GetClock().frame;
}

}  // namespace rr
