#pragma once
// Weak handles: the only way a reference to a node, component or asset crosses frames. A handle
// reads as empty once its object has been removed at the end of the frame that destroyed it.
#include <memory>

#include "platform/engine/Object.h"

namespace rr {

/// Weak reference to an Object of type T (or derived).
template <class T>
class Handle {
 public:
  Handle() = default;
  /// Makes a handle to a live object; null gives an empty handle.
  Handle(T* object) : object(object) {  // NOLINT: implicit on purpose, handles are assigned from pointers everywhere
    if (object) ref = std::static_pointer_cast<Object>(static_cast<Object*>(object)->shared_from_this());
  }
  /// Converts from a handle of a derived type.
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Handle(const Handle<U>& other) : ref(other.Weak()), object(other.object) {}

  /// The object, or null once it is gone. Valid until the end of the current frame.
  /// (Reading the count is enough: objects go only at the frame's end, on this thread.)
  T* Get() const { return ref.expired() ? nullptr : object; }
  /// Same as Get.
  T* operator->() const { return Get(); }
  /// True while the object lives.
  explicit operator bool() const { return !ref.expired(); }
  /// True while the object lives.
  bool Alive() const { return !ref.expired(); }
  /// Asks the processor to fetch the object (and the count made with it) ahead of a Get, so a
  /// loop over a crowd's handles waits for their memory once, not once each.
  void Prefetch() const {
    if (object) {
      __builtin_prefetch(reinterpret_cast<const char*>(static_cast<const Object*>(object)) - 16);
      __builtin_prefetch(reinterpret_cast<const char*>(static_cast<const Object*>(object)) + 48);
    }
  }
  /// Empties the handle.
  void Reset() {
    ref.reset();
    object = nullptr;
  }
  /// The underlying weak reference (for conversions).
  const std::weak_ptr<Object>& Weak() const { return ref; }

  friend bool operator==(const Handle& a, const Handle& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Handle& a, const T* b) { return a.Get() == b; }

 private:
  template <class U>
  friend class Handle;
  std::weak_ptr<Object> ref;
  T* object = nullptr;  // read only while ref has not expired
};

}  // namespace rr
