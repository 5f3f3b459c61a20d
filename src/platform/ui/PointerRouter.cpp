/*
 * Turns mouse and touch input into hover, press, drag and click calls on the widgets and nodes
 * under each pointer. Route runs once per frame with that frame's hit targets, passes each present
 * pointer to Track, then drops pointers that were not seen. Between frames a pointer keeps handles
 * to its hovered nodes and its press, and these are looked up again before use because callbacks
 * may remove objects.
 */
#include "platform/ui/PointerRouter.h"

#include <algorithm>

namespace rr {
namespace {

constexpr int kMousePointer = -1;

// Ordered from the node up to its root; SetHover relies on this order.
std::vector<Handle<Node>> ChainOf(Node* node) {
  std::vector<Handle<Node>> chain;
  for (Node* n = node; n; n = n->Parent()) chain.push_back(n);
  return chain;
}

bool Contains(const std::vector<Handle<Node>>& nodes, Node* node) {
  return std::any_of(nodes.begin(), nodes.end(), [node](const Handle<Node>& h) { return h.Get() == node; });
}

enum class Note { Enter, Exit, Click };

void Notify(Node* node, Note note) {
  if (!node) return;
  const auto components = node->Components();
  for (const auto& c : components) {
    auto* receiver = dynamic_cast<PointerReceiver*>(c.get());
    // Tested right before each call, so a component that an earlier receiver disabled or began
    // destroying is passed over.
    if (!receiver || c->IsDestroying() || !c->IsEnabled()) continue;
    if (note == Note::Enter) receiver->PointerEntered();
    else if (note == Note::Exit) receiver->PointerExited();
    else receiver->PointerClicked();
  }
}

const HitTarget* TopmostAt(const std::vector<HitTarget>& targets, glm::vec2 position) {
  // Scans from the back because later targets lie on top; targets whose node or widget is gone are
  // skipped.
  for (auto it = targets.rbegin(); it != targets.rend(); ++it)
    if (it->rect.Contains(position) && it->node && it->widget) return &*it;
  return nullptr;
}

struct Resolved {
  Widget* widget = nullptr;
  Node* node = nullptr;
  int part = 0;
  bool operator==(const Resolved&) const = default;
};

// Finds who handles a press. A widget that takes presses keeps its part number; otherwise the
// nearest enabled one on the node or above it gets part 0, as when a label inside a button is hit.
// With none, the bare node remains for click notifications.
Resolved Resolve(const HitTarget* hit) {
  if (!hit) return {};
  Widget* widget = hit->widget.Get();
  if (widget && widget->TakesPress()) return {widget, hit->node.Get(), hit->part};
  for (Node* n = hit->node.Get(); n; n = n->Parent())
    for (Widget* w : n->GetAll<Widget>())
      if (w->TakesPress() && w->IsEnabled()) return {w, n, 0};
  return {nullptr, hit->node.Get(), 0};
}

// Notifies only the difference between the chains: moving from A/B to A/C exits B and enters C,
// while A hears nothing. Exits run from the innermost node outward, enters from the root inward.
void SetHover(std::vector<Handle<Node>>& hovered, std::vector<Handle<Node>> chain) {
  const std::vector<Handle<Node>> old = std::move(hovered);
  hovered = chain;
  for (const Handle<Node>& h : old)
    if (Node* n = h.Get(); n && !Contains(chain, n)) Notify(n, Note::Exit);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    if (Node* n = it->Get(); n && !Contains(old, n)) Notify(n, Note::Enter);
}

}  // namespace

void PointerRouter::Track(Pointer& pointer, glm::vec2 position, bool down, bool held, bool up, bool lifts,
                           const std::vector<HitTarget>& targets) {
  const HitTarget* hit = TopmostAt(targets, position);
  // Accumulates over all pointers of the frame; Route clears it first.
  overUi_ = overUi_ || hit;
  SetHover(pointer.hovered, hit ? ChainOf(hit->node.Get()) : std::vector<Handle<Node>>());
  if (down) {
    const Resolved r = Resolve(hit);
    // The scale of the pressed target is kept, so drags convert to the same canvas units even when
    // the pointer is over something else.
    pointer.press = {r.widget, r.node, r.part, hit ? hit->scale : 1.0f};
    pointer.pressing = hit != nullptr;
    if (Widget* w = pointer.press.widget.Get(); w && pointer.pressing)
      w->PointerDown(position / pointer.press.scale, pointer.press.part);
  }
  // Also runs on release, so the widget gets the final position before PointerUp.
  if (pointer.pressing && (held || up))
    if (Widget* w = pointer.press.widget.Get()) w->PointerDrag(position / pointer.press.scale);
  if (pointer.pressing && up) {
    pointer.pressing = false;
    const Resolved pressed{pointer.press.widget.Get(), pointer.press.node.Get(), pointer.press.part};
    if (pressed.widget) pressed.widget->PointerUp();
    // A click needs the release to resolve to the same widget, node and part: pressing one
    // drop-down row and releasing on another selects nothing.
    if (pressed.node && Resolve(hit) == pressed) {
      if (pressed.widget) pressed.widget->Click(pressed.part);
      Notify(pointer.press.node.Get(), Note::Click);  // the click may have removed the node
    }
  }
  // A lifted finger hovers over nothing, so its exits follow the click in the same frame.
  if (lifts) SetHover(pointer.hovered, {});
}

void PointerRouter::Route(const Input& input, const std::vector<HitTarget>& targets) {
  overUi_ = false;
  for (auto& [id, pointer] : pointers_) pointer.seen = false;
  if (input.MousePresent()) {
    Pointer& mouse = pointers_[kMousePointer];
    mouse.seen = true;
    Track(mouse, input.MousePosition(), input.GetKeyDown(KeyCode::Mouse0), input.GetKey(KeyCode::Mouse0),
           input.GetKeyUp(KeyCode::Mouse0), false, targets);
  }
  for (const Touch& touch : input.Touches()) {
    Pointer& pointer = pointers_[touch.id];
    pointer.seen = true;
    const bool ended = touch.phase == TouchPhase::Ended;
    Track(pointer, touch.position, touch.beganThisFrame, !ended, ended, ended, targets);
  }
  for (auto it = pointers_.begin(); it != pointers_.end();) {
    if (it->second.seen) {
      ++it;
      continue;
    }
    // Nodes still hovered get their exit before the pointer's record is erased.
    SetHover(it->second.hovered, {});
    it = pointers_.erase(it);
  }
}

// Sends the pending exits before forgetting the pointers; a press in progress is dropped and can
// no longer become a click.
void PointerRouter::Reset() {
  for (auto& [id, pointer] : pointers_) SetHover(pointer.hovered, {});
  pointers_.clear();
}

}  // namespace rr
