#pragma once
// A widget event (click, value changed) with three kinds of listeners: bindings authored in
// content (a field of the widget, cloned with it), authored listeners set up in code, and
// listeners added at run time, which can be removed one by one or all at once. Authored ones of
// both kinds stay. Raising calls a snapshot, so listeners may add and remove freely.
#include "platform/ui/UiListener.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace rr {

/// A widget event with authored and run-time listeners.
template <typename... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  std::vector<UiListener> bindings;  ///< authored in content; called first

  /// Adds a run-time listener; the id removes it again.
  int AddListener(Listener listener) {
    listeners_.push_back({nextId_, false, std::move(listener)});
    return nextId_++;
  }
  /// Adds a listener that RemoveAddedListeners leaves in place.
  int AddAuthoredListener(Listener listener) {
    listeners_.push_back({nextId_, true, std::move(listener)});
    return nextId_++;
  }
  /// Removes one listener by id.
  void RemoveListener(int id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
  }
  /// Removes every listener added at run time; authored ones stay.
  void RemoveAddedListeners() {
    std::erase_if(listeners_, [](const Entry& e) { return !e.authored; });
  }
  /// Calls the content bindings, then the other listeners in the order they were added.
  void Invoke(Args... args) const {
    const std::vector<UiListener> authored = bindings;
    const std::vector<Entry> snapshot = listeners_;
    std::any value;
    if constexpr (sizeof...(Args) == 1) value = std::any(args...);
    for (const UiListener& l : authored) InvokeUiListener(l, value);
    for (const Entry& e : snapshot) e.listener(args...);
  }
  /// Listeners of every kind.
  int ListenerCount() const { return static_cast<int>(bindings.size() + listeners_.size()); }
  /// Authored listeners (content and code).
  int AuthoredListenerCount() const {
    return static_cast<int>(bindings.size()) +
           static_cast<int>(std::count_if(listeners_.begin(), listeners_.end(), [](const Entry& e) { return e.authored; }));
  }

 private:
  struct Entry {
    int id;
    bool authored;
    Listener listener;
  };
  std::vector<Entry> listeners_;
  int nextId_ = 1;
};

/// Content form of an event: its list of bindings. Run-time listeners are not copied with a clone.
template <typename... Args>
struct FieldTraits<UiEvent<Args...>> {
  using List = std::vector<UiListener>;
  static const char* Name() { return "array of listeners"; }
  static void Read(const UiEvent<Args...>& e, JsonOut out) { ReadField(e.bindings, out); }
  static std::string Write(UiEvent<Args...>& e, JsonIn j, LoadContext& ctx, const std::string& pointer) {
    return FieldTraits<List>::Write(e.bindings, j, ctx, pointer);
  }
  static void Copy(const UiEvent<Args...>& s, UiEvent<Args...>& d, const CloneMap& map) {
    FieldTraits<List>::Copy(s.bindings, d.bindings, map);
  }
};

}  // namespace rr
