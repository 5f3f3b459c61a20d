#pragma once
// The `Instance` accessor of scene managers: a cached weak handle that, whenever it is empty or
// its object has been destroyed, searches the open scenes for an active component of the class.
#include "platform/engine/Engine.h"
#include "platform/engine/Handle.h"

namespace rr {

/// Cache behind a class-level Instance accessor.
template <class T>
class SingleInstance {
 public:
  /// The cached instance, searched for again when the cache is empty.
  static T* Get() {
    if (T* p = Cache().Get()) return p;
    if (!Engine::Exists()) return nullptr;
    Cache() = Engine::Current().FindFirst<T>();
    return Cache().Get();
  }
  /// Replaces the cached instance (a manager that makes itself current).
  static void Set(T* instance) { Cache() = instance; }

 private:
  static Handle<T>& Cache() {
    static Handle<T> cache;
    return cache;
  }
};

}  // namespace rr
