#pragma once
// A widget event (click, value changed) with two kinds of listeners: authored ones, set up from
// content with the widget and kept for its life, and ones added at run time, which can be removed
// one by one or all at once. Raising calls a snapshot, so listeners may add and remove freely.
#include <algorithm>
#include <functional>
#include <vector>

namespace rr {

/// A widget event with authored and run-time listeners.
template <typename... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  /// Adds a run-time listener; the id removes it again.
  int AddListener(Listener listener) {
    listeners_.push_back({nextId_, false, std::move(listener)});
    return nextId_++;
  }
  /// Adds a listener that RemoveAddedListeners leaves in place (content bindings).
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
  /// Calls every listener in the order they were added.
  void Invoke(Args... args) const {
    const std::vector<Entry> snapshot = listeners_;
    for (const Entry& e : snapshot) e.listener(args...);
  }
  /// Listeners of both kinds.
  int ListenerCount() const { return static_cast<int>(listeners_.size()); }
  /// Authored listeners.
  int AuthoredListenerCount() const {
    return static_cast<int>(std::count_if(listeners_.begin(), listeners_.end(), [](const Entry& e) { return e.authored; }));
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

}  // namespace rr
