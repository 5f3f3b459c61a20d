#pragma once
// Small registered components for engine tests; each records its hooks into a shared journal.
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Handle.h"
#include "platform/engine/TypeBuilder.h"

namespace rr::test {

/// The journal every Recorder writes to: "name:Hook" entries in call order.
std::vector<std::string>& Journal();

/// Records every hook it gets.
class Recorder : public Component {
  RR_TYPE(Recorder)
 public:
  std::string label = "r";
  int counter = 0;
  Handle<Node> target;
  Handle<Recorder> peer;
  std::vector<Handle<Node>> list;
  // Optional behaviour injected by a test.
  std::function<void(Recorder&)> onEveryFrame;
  std::function<void(Recorder&)> onFirstFrame;

  void Created() override { Journal().push_back(label + ":Created"); }
  void Enabled() override { Journal().push_back(label + ":Enabled"); }
  void FirstFrame() override {
    Journal().push_back(label + ":FirstFrame");
    if (onFirstFrame) onFirstFrame(*this);
  }
  void EveryFrame() override {
    Journal().push_back(label + ":EveryFrame");
    if (onEveryFrame) onEveryFrame(*this);
  }
  void PhysicsStep() override { Journal().push_back(label + ":PhysicsStep"); }
  void Disabled() override { Journal().push_back(label + ":Disabled"); }
  void Destroyed() override { Journal().push_back(label + ":Destroyed"); }
  void Bump(int by) { counter += by; }
  void Ping() { Journal().push_back(label + ":Ping"); }
};

}  // namespace rr::test
