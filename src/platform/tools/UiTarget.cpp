/*
 * Resolves a name to a UI control and checks whether the player could use it now. A path or a
 * label first leads to a node, from which the search climbs to the nearest control. Find then
 * tests that control in a fixed order and stops at the first obstacle, which it describes in why.
 * The control and point are filled in only after the last test, so a failed lookup leaves control
 * null.
 */
#include "platform/tools/UiTarget.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiSystem.h"

namespace rr {
namespace {

// Starts at the node itself, so naming a button's caption child finds the button.
Selectable* ControlAtOrAbove(Node* node) {
  for (Node* n = node; n; n = n->Parent())
    if (Selectable* s = n->Get<Selectable>()) return s;
  return nullptr;
}

Node* NodeAtPath(const std::string& path) {
  Engine& engine = Engine::Current();
  std::vector<Scene*> scenes = engine.Scenes();
  // Searched last, so a node in an open scene wins over one with the same path here.
  scenes.push_back(&engine.KeptScene());
  for (Scene* s : scenes)
    if (Node* n = s->Find(path)) return n;
  return nullptr;
}

Selectable* ByLabel(const std::string& text, std::string& why) {
  std::vector<Selectable*> all, shown;
  for (TextLabel* label : Engine::Current().FindAll<TextLabel>(true)) {
    if (label->text != text) continue;
    Selectable* s = ControlAtOrAbove(&label->GetNode());
    // Skips labels outside any control, and counts a control with two matching labels once.
    if (!s || std::find(all.begin(), all.end(), s) != all.end()) continue;
    all.push_back(s);
    if (s->IsActiveAndEnabled()) shown.push_back(s);
  }
  if (all.empty()) {
    why = "no UI control is labelled \"" + text + "\"";
    return nullptr;
  }
  // Hidden matches do not make a label ambiguous: one shown and three hidden controls give the
  // shown one.
  if (shown.size() > 1) {
    why = std::to_string(shown.size()) + " shown controls are labelled \"" + text + "\" (";
    for (size_t i = 0; i < shown.size(); ++i) why += (i ? ", " : "") + shown[i]->GetNode().Path();
    why += "); name one by its node path";
    return nullptr;
  }
  // With none shown, the first hidden one is still returned, so that Find can say why it is not
  // shown.
  return shown.empty() ? all.front() : shown.front();
}

}  // namespace

UiTarget UiTarget::Find(const std::string& name, bool byLabel) {
  UiTarget t;
  Selectable* control = nullptr;
  if (byLabel) {
    control = ByLabel(name, t.why);
    if (!control) return t;
  } else {
    Node* node = NodeAtPath(name);
    if (!node) {
      t.why = "no node at path '" + name + "' in the open scenes";
      return t;
    }
    control = ControlAtOrAbove(node);
    if (!control) {
      t.why = "no UI control (button, slider, toggle, drop-down) on '" + name + "' or above it";
      return t;
    }
  }
  const std::string path = control->GetNode().Path();
  const std::string type = control->Type() ? control->Type()->name : "control";
  if (!control->GetNode().ActiveInHierarchy()) {
    t.why = "the " + type + " '" + path + "' is not shown (its node or a parent is inactive)";
    return t;
  }
  if (!control->IsEnabled()) {
    t.why = "the " + type + " '" + path + "' is not shown (the component is disabled)";
    return t;
  }
  UiSystem* ui = Engine::Current().GetSystem<UiSystem>();
  const auto& targets = ui ? ui->PlayerTargets() : std::vector<HitTarget>{};
  auto own = std::find_if(targets.begin(), targets.end(),
                          [&](const HitTarget& h) { return h.widget.Get() == control && h.part == 0; });
  // Also the way out when there is no UI system: the list is empty then, so ui is not null below.
  if (own == targets.end()) {
    t.why = "the " + type + " '" + path +
            "' is not shown (it was not drawn last frame: not under a canvas, outside the screen or under a "
            "canvas group that hides it)";
    return t;
  }
  // Corners (100, 40) and (300, 80) give (200, 60).
  const glm::vec2 centre = (own->rect.min + own->rect.max) * 0.5f;
  if (Node* over = ui->CoveredBy(*control, &targets)) {
    t.why = "the " + type + " '" + path + "' is covered by '" + over->Path() + "'";
    return t;
  }
  if (!control->IsInteractable()) {
    t.why = "the " + type + " '" + path + "' is shown but not interactable";
    return t;
  }
  t.control = control;
  t.point = centre;
  return t;
}

}  // namespace rr
