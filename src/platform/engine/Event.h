#pragma once
// Multicast events. Handlers are added and removed explicitly (by connection, or by the same
// object and member function); raising calls a snapshot of the list, so a handler may add or
// remove handlers while the event is raised: a handler removed before its turn is not called, a
// handler added during the raise is called from the next raise on.
#include <algorithm>
#include <cstring>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace rr {

/// Identifies one subscription.
struct Connection {
  std::uint64_t id = 0;  ///< 0 is none
};

/// An event with arguments Args.
template <class... Args>
class Event {
 public:
  /// Adds a handler; keep the connection to remove it.
  Connection Add(std::function<void(Args...)> handler) {
    auto e = std::make_shared<Entry>();
    e->id = nextId++;
    e->fn = std::move(handler);
    entries.push_back(e);
    return {e->id};
  }
  /// Adds obj->method as a handler, removable with Remove(obj, method).
  template <class C>
  Connection Add(C* obj, void (C::*method)(Args...)) {
    Connection c = Add([obj, method](Args... a) { (obj->*method)(a...); });
    entries.back()->owner = obj;
    entries.back()->method = MethodKey(method);
    return c;
  }
  /// Removes a handler by connection (no effect if already removed).
  void Remove(Connection c) {
    for (auto& e : entries)
      if (e->id == c.id) e->removed = true;
    Compact();
  }
  /// Removes the handler obj->method (one subscription of it, the oldest).
  template <class C>
  void Remove(C* obj, void (C::*method)(Args...)) {
    auto key = MethodKey(method);
    for (auto& e : entries)
      if (!e->removed && e->owner == obj && e->method == key) {
        e->removed = true;
        break;
      }
    Compact();
  }
  /// Calls every handler subscribed when the raise began and not removed since.
  void Raise(Args... args) const {
    auto snapshot = entries;
    for (auto& e : snapshot)
      if (!e->removed) e->fn(args...);
  }
  /// Number of subscribed handlers.
  size_t Count() const { return entries.size(); }
  /// Removes every handler.
  void Clear() {
    for (auto& e : entries) e->removed = true;
    entries.clear();
  }

 private:
  struct Entry {
    std::uint64_t id = 0;
    std::function<void(Args...)> fn;
    const void* owner = nullptr;
    std::vector<unsigned char> method;
    bool removed = false;
  };
  template <class M>
  static std::vector<unsigned char> MethodKey(M m) {
    std::vector<unsigned char> k(sizeof(M));
    std::memcpy(k.data(), &m, sizeof(M));
    return k;
  }
  void Compact() {
    std::erase_if(entries, [](auto& e) { return e->removed; });
  }
  std::vector<std::shared_ptr<Entry>> entries;
  std::uint64_t nextId = 1;
};

/// Removes its subscription when it goes out of scope.
template <class... Args>
class ScopedConnection {
 public:
  ScopedConnection() = default;
  /// Adds handler to event and keeps the connection.
  ScopedConnection(Event<Args...>& event, std::function<void(Args...)> handler)
      : event(&event), connection(event.Add(std::move(handler))) {}
  ScopedConnection(ScopedConnection&& o) noexcept : event(o.event), connection(o.connection) { o.event = nullptr; }
  ScopedConnection& operator=(ScopedConnection&& o) noexcept {
    Reset();
    event = o.event;
    connection = o.connection;
    o.event = nullptr;
    return *this;
  }
  ~ScopedConnection() { Reset(); }
  /// Removes the subscription now.
  void Reset() {
    if (event) event->Remove(connection);
    event = nullptr;
  }

 private:
  Event<Args...>* event = nullptr;
  Connection connection;
};

}  // namespace rr
