#pragma once
// Data assets: authored records loaded by resource name that stay for the rest of the process.
#include <string>

#include "platform/engine/Object.h"

namespace rr {

/// Base of data assets (and other named resources handles can point at).
class Asset : public Object {
 public:
  /// The name it was loaded under.
  const std::string& ResourceName() const { return resourceName; }
  /// Set by the loader.
  void SetResourceName(const std::string& n) { resourceName = n; }

 private:
  std::string resourceName;
};

}  // namespace rr
