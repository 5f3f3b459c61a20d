#pragma once
// Sends the mouse and every touch to the UI: pointer enter and exit, press, drag, release and
// click, each to the topmost target under the pointer. A press on a node without a control
// (a caption, an icon) belongs to the nearest control above it.
#include "platform/engine/Handle.h"
#include "platform/input/Input.h"
#include "platform/ui/Widget.h"

#include <map>
#include <vector>

namespace rr {

/// Routes pointers to widgets and pointer receivers; keeps each pointer's hover and press.
class PointerRouter {
 public:
  /// Routes this frame's pointers (after input is polled) against the targets (last is topmost).
  void Route(const Input& input, const std::vector<HitTarget>& targets);
  /// True if a pointer was over a UI target this frame (the game should not take that tap).
  bool PointerOverUi() const { return overUi_; }
  /// Forgets every pointer, sending pointer exits first.
  void Reset();

 private:
  struct Press {
    Handle<Widget> widget;  // the control that took the press, or empty
    Handle<Node> node;      // its node (or the node hit, without a control)
    int part = 0;
    float scale = 1.0f;
  };
  struct Pointer {
    std::vector<Handle<Node>> hovered;  // nodes under the pointer, innermost first
    Press press;
    bool pressing = false;
    bool seen = false;
  };
  void Track(Pointer& pointer, glm::vec2 position, bool down, bool held, bool up, bool lifts,
              const std::vector<HitTarget>& targets);

  std::map<int, Pointer> pointers_;
  bool overUi_ = false;
};

}  // namespace rr
