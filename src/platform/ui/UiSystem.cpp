#include "platform/ui/UiSystem.h"

#include "platform/ui/TouchDrivingOverlay.h"

#include <algorithm>

namespace rr {

UiSystem& UiSystem::Ensure() {
  Engine& engine = Engine::Current();
  if (UiSystem* s = engine.GetSystem<UiSystem>()) return *s;
  return engine.AddSystem<UiSystem>();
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
}

}  // namespace rr
