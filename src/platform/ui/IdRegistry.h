#pragma once
// Numbers for UI objects that outlive no one: the pointer router keeps these between frames in
// place of pointers, and finds nothing once the object is gone.
#include <cstdint>
#include <unordered_map>

namespace rr {

/// Hands out ids for objects of one type and finds live objects by id.
template <typename T>
class IdRegistry {
 public:
  /// Registers an object; the id is never given out again.
  static std::uint64_t Add(T* object) {
    const std::uint64_t id = NextId()++;
    Map()[id] = object;
    return id;
  }
  /// Forgets an object (from its destructor).
  static void Remove(std::uint64_t id) { Map().erase(id); }
  /// The live object with the id, or null.
  static T* Find(std::uint64_t id) {
    auto it = Map().find(id);
    return it == Map().end() ? nullptr : it->second;
  }

 private:
  static std::unordered_map<std::uint64_t, T*>& Map() {
    static std::unordered_map<std::uint64_t, T*> map;
    return map;
  }
  static std::uint64_t& NextId() {
    static std::uint64_t next = 1;
    return next;
  }
};

}  // namespace rr
