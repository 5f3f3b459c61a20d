#pragma once
// The load-on-first-use rule shared by the game's data assets: a class-level cached handle that,
// while empty (never loaded, or its object destroyed), loads the asset by its resource name and
// keeps it only when it is of the asset's own class. A failed load is tried again next time.
#include <string>

#include "platform/content/Resources.h"
#include "platform/engine/Handle.h"

namespace rr {

/// The cache behind a data asset's `Instance` accessor.
template <class T>
class DataAssetInstance {
 public:
  /// The cached asset, loaded by resourceName while the cache is empty; null if it cannot be.
  static T* Get(const std::string& resourceName) {
    if (T* cached = instance.Get()) return cached;
    instance = Resources::Asset<T>(resourceName);
    return instance.Get();
  }
  /// The cached handle itself (tests look at it; nothing else should need it).
  static const Handle<T>& Cached() { return instance; }

 private:
  static inline Handle<T> instance;
};

}  // namespace rr
