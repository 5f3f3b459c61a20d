#include "platform/ui/PointerRouter.h"

#include "platform/ui/UiElement.h"

#include <algorithm>

namespace rr {
namespace {

constexpr int kMousePointer = -1;

std::vector<std::uint64_t> ChainOf(std::uint64_t elementId) {
  std::vector<std::uint64_t> chain;
  for (UiElement* e = UiElement::Find(elementId); e; e = e->Parent()) chain.push_back(e->Id());
  return chain;
}

bool Contains(const std::vector<std::uint64_t>& ids, std::uint64_t id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Pointer enter and exit go to the element's own notifications and to its widgets.
void Notify(std::uint64_t elementId, bool enter) {
  UiElement* e = UiElement::Find(elementId);
  if (!e) return;
  for (const auto& w : e->Widgets()) enter ? w->PointerEnter() : w->PointerExit();
  (enter ? e->onPointerEnter : e->onPointerExit).Invoke();
}

}  // namespace

const HitTarget* PointerRouter::TopmostAt(const std::vector<HitTarget>& targets, glm::vec2 position) {
  for (auto it = targets.rbegin(); it != targets.rend(); ++it)
    if (it->rect.Contains(position) && UiElement::Find(it->elementId)) return &*it;
  return nullptr;
}

PointerRouter::Press PointerRouter::Resolve(const HitTarget* hit) {
  if (!hit) return {};
  Widget* widget = Widget::Find(hit->widgetId);
  if (widget && widget->TakesPress()) return {hit->widgetId, hit->elementId, hit->part, hit->scale};
  // A press on a caption or icon belongs to the nearest control above it.
  for (UiElement* e = UiElement::Find(hit->elementId); e; e = e->Parent())
    for (const auto& w : e->Widgets())
      if (w->TakesPress()) return {w->Id(), e->Id(), 0, hit->scale};
  return {0, hit->elementId, 0, hit->scale};
}

void PointerRouter::SetHover(Pointer& pointer, std::vector<std::uint64_t> chain) {
  const std::vector<std::uint64_t> old = pointer.hovered;
  pointer.hovered = chain;
  for (std::uint64_t id : old)
    if (!Contains(chain, id)) Notify(id, false);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    if (!Contains(old, *it)) Notify(*it, true);
}

void PointerRouter::Handle(Pointer& pointer, glm::vec2 position, bool down, bool held, bool up,
                           bool lifts, const std::vector<HitTarget>& targets) {
  const HitTarget* hit = TopmostAt(targets, position);
  overUi_ = overUi_ || hit;
  SetHover(pointer, hit ? ChainOf(hit->elementId) : std::vector<std::uint64_t>());
  if (down) {
    pointer.press = Resolve(hit);
    pointer.pressing = hit != nullptr;
    if (Widget* w = Widget::Find(pointer.press.widget); w && pointer.pressing)
      w->PointerDown(position / pointer.press.scale, pointer.press.part);
  }
  if (pointer.pressing && (held || up))
    if (Widget* w = Widget::Find(pointer.press.widget)) w->PointerDrag(position / pointer.press.scale);
  if (pointer.pressing && up) {
    const Press press = pointer.press;
    pointer.pressing = false;
    if (Widget* w = Widget::Find(press.widget)) w->PointerUp();
    Press now = Resolve(hit);
    if (now.widget == press.widget && now.element == press.element && now.part == press.part) {
      if (Widget* w = Widget::Find(press.widget)) w->Click(press.part);
      if (UiElement* e = UiElement::Find(press.element)) e->onPointerClick.Invoke();
    }
  }
  if (lifts) SetHover(pointer, {});
}

void PointerRouter::Route(const Input& input, const std::vector<HitTarget>& targets) {
  overUi_ = false;
  for (auto& [id, pointer] : pointers_) pointer.seen = false;
  if (input.MousePresent()) {
    Pointer& mouse = pointers_[kMousePointer];
    mouse.seen = true;
    Handle(mouse, input.MousePosition(), input.GetKeyDown(KeyCode::Mouse0), input.GetKey(KeyCode::Mouse0),
           input.GetKeyUp(KeyCode::Mouse0), false, targets);
  }
  for (const Touch& touch : input.Touches()) {
    Pointer& pointer = pointers_[touch.id];
    pointer.seen = true;
    const bool ended = touch.phase == TouchPhase::Ended;
    Handle(pointer, touch.position, touch.beganThisFrame, !ended, ended, ended, targets);
  }
  for (auto it = pointers_.begin(); it != pointers_.end();) {
    if (it->second.seen) { ++it; continue; }
    SetHover(it->second, {});
    it = pointers_.erase(it);
  }
}

void PointerRouter::Reset() {
  for (auto& [id, pointer] : pointers_) SetHover(pointer, {});
  pointers_.clear();
}

}  // namespace rr
