#pragma once
// The base of every behaviour attached to a node. A component overrides only the hooks it uses;
// the engine calls them at fixed points (Engine.h documents the order within a frame).
#include <any>
#include <cstdint>
#include <string>

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/TypeInfo.h"

namespace rr {

class Node;
class ComponentList;
class ComponentIndex;
struct Contact;
struct TriggerContact;

/// A behaviour on a node.
class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  /// The node this component is attached to (always set once attached).
  Node& GetNode() const { return *node; }
  /// The component's own enabled switch.
  bool IsEnabled() const { return enabled; }
  /// Turns the component on or off; calls Enabled or Disabled when its node is active.
  void SetEnabled(bool on);
  /// Enabled and on a node that is active in the hierarchy.
  bool IsActiveAndEnabled() const;
  /// True once Destroy has been asked for this component or its node.
  bool IsDestroying() const { return destroying; }

  /// Starts a timed routine owned by this component; its first step runs before this returns.
  RoutineHandle StartRoutine(Routine routine);
  /// Stops a routine this component started (no effect if it has ended).
  void StopRoutine(RoutineHandle handle);
  /// Stops every routine this component started.
  void StopAllRoutines();

  /// Hook: once, when the component first lives on an active node (before Enabled).
  virtual void Created() {}
  /// Hook: each time the component becomes enabled on an active node.
  virtual void Enabled() {}
  /// Hook: once, in the frame after creation, before the first EveryFrame.
  virtual void FirstFrame() {}
  /// Hook: once per frame.
  virtual void EveryFrame() {}
  /// Hook: once per fixed physics step, before the world steps.
  virtual void PhysicsStep() {}
  /// Hook: a collider of this node first touches another collider.
  virtual void ContactBegin(const Contact&) {}
  /// Hook: each step while the touch lasts.
  virtual void ContactStay(const Contact&) {}
  /// Hook: the touch ended.
  virtual void ContactEnd(const Contact&) {}
  /// Hook: another collider entered a trigger of this node (or this node entered a trigger).
  virtual void TriggerEnter(const TriggerContact&) {}
  /// Hook: each step while inside.
  virtual void TriggerStay(const TriggerContact&) {}
  /// Hook: the other collider left.
  virtual void TriggerExit(const TriggerContact&) {}
  /// Hook: each time the component stops being enabled on an active node.
  virtual void Disabled() {}
  /// Hook: once, just before the component is removed.
  virtual void Destroyed() {}

 private:
  friend class Node;
  friend class Engine;
  friend class ComponentList;
  friend class ComponentIndex;
  // The dispatch test, all from the component's own flags: live implies created, enabled and on
  // an active node.
  bool Runs() const { return live && firstFrameDone && !destroying; }
  Node* node = nullptr;
  bool enabled = true;
  bool created = false;       // Created has run
  bool live = false;          // Enabled has run without a matching Disabled
  bool firstFrameDone = false;
  bool destroying = false;
  bool inFrameList = false;   // the engine lists it for per-frame passes
  std::uint8_t hooks = 0;     // the dispatched hooks its class overrides (ComponentIndex.h)
  // Places in the engine's lists (ComponentList::kNotListed when not in one).
  std::uint32_t typeSlot = ~std::uint32_t{0};
  std::uint32_t firstFrameSlot = ~std::uint32_t{0};
  std::uint32_t physicsSlot = ~std::uint32_t{0};
  std::uint32_t everyFrameSlot = ~std::uint32_t{0};
  ComponentList* typeList = nullptr;  // its class's bucket
  std::uint64_t creationOrder = 0;
};

}  // namespace rr
