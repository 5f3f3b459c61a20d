#include "platform/ui/UiSystem.h"

#include "platform/render/RenderSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/TouchDrivingOverlay.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace rr {

UiSystem& UiSystem::Ensure() {
  Engine& engine = Engine::Current();
  UiSystem* system = engine.GetSystem<UiSystem>();
  if (!system) system = &engine.AddSystem<UiSystem>();
  system->HandToRenderer();
  return *system;
}

void UiSystem::HandToRenderer() {
  if (providerId_ != 0) return;
  RenderSystem* render = Engine::Current().GetSystem<RenderSystem>();
  if (!render) return;
  providerId_ = render->AddCanvasProvider([this](glm::ivec2 drawable, std::vector<DrawList2D>& out) {
    // Layout and pointers work in window coordinates; a drawable of another size (high-density
    // screens) gets the screen lists scaled to it.
    const glm::vec2 window(Input::Main().ScreenSize());
    if (!BuiltThisShow()) Build(window);
    const glm::vec2 ratio = window.x > 0 && window.y > 0 ? glm::vec2(drawable) / window : glm::vec2(1.0f);
    for (DrawList2D list : frame_.lists) {
      if (!list.worldSpace && ratio != glm::vec2(1.0f))
        list.transform = glm::scale(glm::mat4(1.0f), glm::vec3(ratio, 1.0f)) * list.transform;
      out.push_back(std::move(list));
    }
  });
}

void UiSystem::Render() {
  HandToRenderer();  // the render system may have come after the first canvas
  // Nobody watches, presses or reads what was built: the pointers are routed against the first build.
  if (Engine::Current().Unseen()) return;
  if (!BuiltThisShow()) BuildFrame(glm::vec2(Input::Main().ScreenSize()), providerId_ != 0, true);
}

// A replay's redraw between recorded frames builds again, for the live controls' sake.
bool UiSystem::BuiltThisShow() const {
  Engine& engine = Engine::Current();
  return builtFrame_ == engine.GetClock().frame && builtShown_ == engine.ShownFrames();
}

void UiSystem::PollLiveInput() {
  if (Input::LiveApart()) liveRouter_.Route(Input::Live(), liveTargets_);
}

const std::vector<DrawList2D>& UiSystem::Lists() {
  if (!frame_.drawn) BuildFrame(builtSize_, true, false);
  return frame_.lists;
}

Widget* UiSystem::PressTaker(const HitTarget& hit) {
  if (Widget* w = hit.widget.Get(); w && w->TakesPress()) return w;
  for (Node* n = hit.node.Get(); n; n = n->Parent())
    for (Widget* w : n->GetAll<Widget>())
      if (w->TakesPress() && w->IsEnabled()) return w;
  return nullptr;
}

Node* UiSystem::CoveredBy(const Widget& widget, const std::vector<HitTarget>* among) const {
  const auto& targets = among ? *among : frame_.targets;
  auto own = std::find_if(targets.begin(), targets.end(),
                          [&](const HitTarget& h) { return h.widget.Get() == &widget && h.part == 0; });
  if (own == targets.end()) return nullptr;
  const glm::vec2 centre = (own->rect.min + own->rect.max) * 0.5f;
  for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
    if (!it->node || !it->widget || !it->rect.Contains(centre)) continue;
    return PressTaker(*it) == &widget ? nullptr : it->node.Get();
  }
  return nullptr;
}

void UiSystem::Route(const Input& input) {
  if (!built_) Build(glm::vec2(input.ScreenSize()));
  // An overlay that holds the game's input still takes pointers: only its canvas is built then.
  InputHoldBypass bypass(input);
  router_.Route(input, frame_.targets);
  // Keyboard and gamepad players press the default button of what is shown: the topmost one
  // drawn last frame, as a pointer would find it.
  if (input.HasInput("Submit") && input.GetButtonDown("Submit")) {
    for (auto it = frame_.targets.rbegin(); it != frame_.targets.rend(); ++it) {
      auto* button = dynamic_cast<Button*>(it->widget.Get());
      if (button && button->submitDefault && button->interactable && button->IsActiveAndEnabled()) {
        button->onClick.Invoke();
        break;
      }
    }
  }
}

std::vector<Canvas*> UiSystem::CanvasesToBuild(bool drawn) {
  if (drawn) return Engine::Current().FindAll<Canvas>();
  std::erase_if(screenCanvases_, [](const Handle<Canvas>& c) { return !c; });
  std::vector<Canvas*> canvases;
  for (const Handle<Canvas>& h : screenCanvases_)
    if (Canvas* c = h.Get(); !c->worldSpace && !c->IsDestroying() && c->IsActiveAndEnabled()) canvases.push_back(c);
  return canvases;
}

void UiSystem::BuildFrame(glm::vec2 screenSize, bool drawn, bool frameBuild) {
  std::vector<Canvas*> canvases = CanvasesToBuild(drawn);
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  // A modal canvas hides what lies below it: the topmost one starts the list.
  auto firstShown = canvases.begin();
  for (auto it = canvases.begin(); it != canvases.end(); ++it)
    if ((*it)->modal && !(*it)->worldSpace) firstShown = it;
  const bool modal = firstShown != canvases.end() && (*firstShown)->modal && !(*firstShown)->worldSpace;
  UiFrame frame;
  frame.drawn = drawn;
  std::vector<HitTarget> live;
  const bool replaying = Input::LiveApart();
  for (auto it = firstShown; it != canvases.end(); ++it) {
    const size_t before = frame.targets.size(), listsBefore = frame.lists.size();
    (*it)->Build(screenSize, frame);
    if ((*it)->liveInput && !(*it)->worldSpace) {
      // The replay's own controls: the recorded input never points at them.
      live.insert(live.end(), frame.targets.begin() + static_cast<std::ptrdiff_t>(before), frame.targets.end());
      frame.targets.resize(before);
    } else if (replaying) {
      // A replay shows the world and its own controls: the replayed HUD still takes its recorded
      // presses, and the world panels (bars, numbers) face the game's camera, not the replay's.
      frame.lists.resize(listsBefore);
    }
  }
  liveTargets_ = std::move(live);
  DrivingControls& driving = DrivingControls::Main();
  if (driving.TouchButtonsInUse() && !modal && !replaying) frame.lists.push_back(DrawTouchDrivingControls(driving, Input::Main()));
  if (frameBuild) driving.FrameDrawn();
  frame_ = std::move(frame);
  built_ = true;
  builtSize_ = screenSize;
  if (frameBuild) {
    builtFrame_ = Engine::Current().GetClock().frame;
    builtShown_ = Engine::Current().ShownFrames();
  }
}

}  // namespace rr
