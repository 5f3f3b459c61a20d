#pragma once
// The engine's indexes of live components, kept as components are created and removed, so that
// nothing on the frame path walks every component:
//   - one list per hook the frame dispatches (first frame, physics step, every frame), holding only
//     the components whose class overrides that hook (RR_REGISTER records which ones do);
//   - one bucket per concrete class, and per queried type T the buckets whose class is a T, so that
//     "the components of type T" costs the number of T's, not the size of the scene.
// Removal leaves a hole that the next Compact closes; passes skip holes, so removal during a pass
// is safe and creation order is kept.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <typeindex>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/engine/Component.h"

namespace rr {

/// Components in creation order with holes left by removal; each member knows its own place.
class ComponentList {
 public:
  static constexpr std::uint32_t kNotListed = ~std::uint32_t{0};
  /// `slot` is the member of Component that holds the place in this list.
  explicit ComponentList(std::uint32_t Component::*slot) : slot(slot) {}
  /// Appends c (it must not be listed).
  void Add(Component& c) {
    c.*slot = static_cast<std::uint32_t>(items.size());
    items.push_back(&c);
  }
  /// Leaves a hole where c was; no effect if c is not listed.
  void Remove(Component& c) {
    if (c.*slot == kNotListed) return;
    items[c.*slot] = nullptr;
    c.*slot = kNotListed;
    ++holes;
  }
  /// True if c is listed.
  bool Contains(const Component& c) const { return c.*slot != kNotListed; }
  /// Closes the holes (never during a pass over this list).
  void Compact();
  /// Empties the list.
  void Clear();
  /// Entries in creation order; null where a component was removed.
  std::vector<Component*> items;

 private:
  std::uint32_t Component::*slot;
  std::size_t holes = 0;
};

/// The hooks a component class overrides, as a bit set.
enum ComponentHook : std::uint8_t {
  kHookFirstFrame = 1,
  kHookPhysicsStep = 2,
  kHookEveryFrame = 4,
  kHookContacts = 8,     ///< any of ContactBegin, ContactStay, ContactEnd
  kHookTriggers = 16,    ///< any of TriggerEnter, TriggerStay, TriggerExit
  kFrameHooks = 7,       ///< the hooks the frame dispatches from the engine's lists
  kHooksRecorded = 32,   ///< set on a listed component: its other bits are known
  kHookContactStay = 64, ///< ContactStay itself (a crowd's pairs stay touching step after step)
  kHookTriggerStay = 128,///< TriggerStay itself
  kAllHooks = 255 & ~kHooksRecorded,
};

/// Which hooks a class overrides, from the member pointers its own scope names (RR_TYPE passes
/// &T::FirstFrame, &T::PhysicsStep, &T::EveryFrame and the six contact and trigger hooks): a hook
/// nobody overrode still points into Component.
template <class Hook>
struct HookOverride;
/// For a one-argument hook: whether a class other than Component declares it, and its argument.
template <class Class, class Arg>
struct HookOverride<void (Class::*)(Arg)> {
  static constexpr bool overridden = !std::is_same_v<Class, Component>;
  using Argument = std::remove_cv_t<std::remove_reference_t<Arg>>;
};
template <class Hook, class Argument>
constexpr bool OverridesHookOf() {
  return HookOverride<Hook>::overridden && std::is_same_v<typename HookOverride<Hook>::Argument, Argument>;
}

template <class First, class Physics, class Every, class ContactBegin, class ContactStay, class ContactEnd,
          class TriggerEnter, class TriggerStay, class TriggerExit>
constexpr std::uint8_t HookBits(First, Physics, Every, ContactBegin, ContactStay, ContactEnd, TriggerEnter,
                                TriggerStay, TriggerExit) {
  using Plain = void (Component::*)();
  constexpr bool stays = OverridesHookOf<ContactStay, Contact>();
  constexpr bool contacts = OverridesHookOf<ContactBegin, Contact>() || stays || OverridesHookOf<ContactEnd, Contact>();
  constexpr bool triggerStays = OverridesHookOf<TriggerStay, TriggerContact>();
  constexpr bool triggers = OverridesHookOf<TriggerEnter, TriggerContact>() || triggerStays ||
                            OverridesHookOf<TriggerExit, TriggerContact>();
  return static_cast<std::uint8_t>((std::is_same_v<First, Plain> ? 0 : kHookFirstFrame) |
                                   (std::is_same_v<Physics, Plain> ? 0 : kHookPhysicsStep) |
                                   (std::is_same_v<Every, Plain> ? 0 : kHookEveryFrame) |
                                   (contacts ? kHookContacts : 0) | (triggers ? kHookTriggers : 0) |
                                   (stays ? kHookContactStay : 0) | (triggerStays ? kHookTriggerStay : 0));
}

/// Records the hooks of a registered component class (RR_REGISTER calls it).
void RecordComponentHooks(const std::type_info& type, std::uint8_t hooks);
/// The recorded hooks of a class; a class that was never registered gets every hook.
std::uint8_t RecordedComponentHooks(const std::type_info& type);

/// RR_REGISTER's hook recording: components only.
template <class T>
bool RecordHooksOf() {
  if constexpr (std::is_base_of_v<Component, T>) RecordComponentHooks(typeid(T), T::template DispatchedHooks<T>());
  return true;
}

/// The indexes one engine keeps.
class ComponentIndex {
 public:
  ComponentIndex();
  ~ComponentIndex();
  ComponentIndex(const ComponentIndex&) = delete;
  ComponentIndex& operator=(const ComponentIndex&) = delete;

  /// Lists a component that has just been created (in creation order).
  void Add(Component& c);
  /// Unlists a component that is being removed.
  void Remove(Component& c);
  /// Closes the holes left by removal; cheap when nothing was removed. Never call during a pass.
  void Compact();
  /// Unlists everything.
  void Clear();
  /// False only when c's class is known not to override the contact hooks (or, with triggers, the
  /// trigger hooks), so the physics need not call them.
  static bool MayListen(const Component& c, bool triggers) {
    return !(c.hooks & kHooksRecorded) || (c.hooks & (triggers ? kHookTriggers : kHookContacts));
  }
  /// MayListen for one phase: a class that leaves the Stay hook alone is not called every step
  /// a pair keeps touching.
  static bool MayListen(const Component& c, bool triggers, bool stay) {
    if (!stay) return MayListen(c, triggers);
    return !(c.hooks & kHooksRecorded) || (c.hooks & (triggers ? kHookTriggerStay : kHookContactStay));
  }
  /// The contact and trigger hooks c may have (every one while its class is not yet known).
  static std::uint8_t ListenHooks(const Component& c) {
    constexpr std::uint8_t kListen = kHookContacts | kHookTriggers | kHookContactStay | kHookTriggerStay;
    return (c.hooks & kHooksRecorded) ? (c.hooks & kListen) : kListen;
  }
  /// Counts the listings and unlistings of components that may listen for contacts or triggers,
  /// in every engine: while it stands still, no node gained or lost such a component, so the
  /// physics may keep what it found out about a node's listeners.
  static std::uint64_t ListenerChanges() { return listenerChanges; }

  /// Components whose class overrides FirstFrame, EveryFrame or PhysicsStep, until their first frame ran.
  ComponentList firstFrames{&Component::firstFrameSlot};
  /// Components whose class overrides PhysicsStep.
  ComponentList physicsSteps{&Component::physicsSlot};
  /// Components whose class overrides EveryFrame.
  ComponentList everyFrames{&Component::everyFrameSlot};

  /// The first live component of type T (or derived) in creation order, or null.
  template <class T>
  T* First(bool includeInactive) const {
    Component* best = nullptr;
    for (const Bucket* b : QueryOf<T>().matches)
      for (Component* c : b->list.items)
        if (c && Passes(*c, includeInactive)) {
          if (!best || c->creationOrder < best->creationOrder) best = c;
          break;
        }
    return best ? Cast<T>(best) : nullptr;
  }
  /// The live component of type T (or derived) that `better(a, b)` ranks first (a over b), the
  /// earlier created among equals; `admit` says which may take part. Nothing is gathered.
  template <class T, class Admit, class Better>
  T* Best(bool includeInactive, Admit&& admit, Better&& better) const {
    T* best = nullptr;
    std::uint64_t bestOrder = 0;
    for (const Bucket* b : QueryOf<T>().matches)
      for (Component* c : b->list.items) {
        if (!c || !Passes(*c, includeInactive)) continue;
        T* t = Cast<T>(c);
        if (!admit(*t)) continue;
        if (!best || better(*t, *best) || (!better(*best, *t) && c->creationOrder < bestOrder)) {
          best = t;
          bestOrder = c->creationOrder;
        }
      }
    return best;
  }
  /// Every live component of type T (or derived) in creation order.
  template <class T>
  std::vector<T*> All(bool includeInactive) const {
    const Query& q = QueryOf<T>();
    std::vector<Component*> found;
    for (const Bucket* b : q.matches)
      for (Component* c : b->list.items)
        if (c && Passes(*c, includeInactive)) found.push_back(c);
    if (q.matches.size() > 1)
      std::sort(found.begin(), found.end(),
                [](const Component* a, const Component* b) { return a->creationOrder < b->creationOrder; });
    std::vector<T*> out;
    out.reserve(found.size());
    for (Component* c : found) out.push_back(Cast<T>(c));
    return out;
  }

 private:
  struct Query;
  struct Bucket {
    Bucket() : list(&Component::typeSlot) {}
    ComponentList list;                 // this concrete class's components
    std::uint8_t hooks = kAllHooks;     // what the class overrides
    std::vector<Query*> undecided;      // queries made while this bucket was empty
  };
  struct Query {
    bool (*isA)(const Component&);
    std::vector<Bucket*> matches;
  };

  template <class T>
  static bool IsA(const Component& c) {
    if constexpr (std::is_base_of_v<T, Component>) {
      return true;
    } else {
      return dynamic_cast<const T*>(&c) != nullptr;
    }
  }
  template <class T>
  static T* Cast(Component* c) {
    if constexpr (std::is_base_of_v<Component, T>) {
      return static_cast<T*>(c);
    } else {
      return dynamic_cast<T*>(c);
    }
  }
  static bool Passes(const Component& c, bool includeInactive) {
    return !c.IsDestroying() && (includeInactive || c.IsActiveAndEnabled());
  }
  // The query of T for this index, made once (a per-type slot remembers which index it belongs to).
  template <class T>
  const Query& QueryOf() const {
    struct Slot {
      std::uint64_t serial = 0;
      Query* query = nullptr;
    };
    static Slot slot;
    if (slot.serial != serial) {
      slot.query = MakeQuery(&IsA<T>);
      slot.serial = serial;
    }
    return *slot.query;
  }
  Query* MakeQuery(bool (*isA)(const Component&)) const;
  static void Decide(Query& q, Bucket& b, const Component& sample);

  std::uint64_t serial;
  std::unordered_map<std::type_index, std::unique_ptr<Bucket>> buckets;
  std::vector<Bucket*> bucketOrder;
  mutable std::vector<std::unique_ptr<Query>> queries;
  bool anyRemoved = false;
  static inline std::uint64_t listenerChanges = 0;
};

}  // namespace rr
