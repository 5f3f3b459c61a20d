#pragma once
// Sends the mouse and every touch to the UI: pointer enter and exit, press, drag, release and
// click, each to the topmost target under the pointer.
#include "platform/input/Input.h"
#include "platform/ui/Widget.h"

#include <cstdint>
#include <map>
#include <vector>

namespace rr {

/// Routes pointers to widgets and elements; keeps each pointer's hover and press between frames.
class PointerRouter {
 public:
  /// Routes this frame's pointers (after input is polled) against the frame's targets.
  void Route(const Input& input, const std::vector<HitTarget>& targets);
  /// True if a pointer was over a UI target this frame (the game should not take that tap).
  bool PointerOverUi() const { return overUi_; }
  /// Forgets every pointer (a scene change), sending pointer exits first.
  void Reset();

 private:
  struct Press {
    std::uint64_t widget = 0;   // the control that took the press, or 0
    std::uint64_t element = 0;  // its element (or the element hit, without a control)
    int part = 0;
    float scale = 1.0f;
  };
  struct Pointer {
    std::vector<std::uint64_t> hovered;  // elements under the pointer, innermost first
    Press press;
    bool pressing = false;
    bool seen = false;
  };
  void Handle(Pointer& pointer, glm::vec2 position, bool down, bool held, bool up, bool lifts,
              const std::vector<HitTarget>& targets);
  static const HitTarget* TopmostAt(const std::vector<HitTarget>& targets, glm::vec2 position);
  static Press Resolve(const HitTarget* hit);
  static void SetHover(Pointer& pointer, std::vector<std::uint64_t> chain);

  std::map<int, Pointer> pointers_;
  bool overUi_ = false;
};

}  // namespace rr
