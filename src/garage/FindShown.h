#pragma once
// The garage's label and button search: the node itself, then its children depth first, leaving
// out every node whose own active flag is off (and what is below it). It looks at the nodes' own
// flags, not at whether the menu around them is open, so a list built inside a closed menu finds
// its buttons all the same.
#include "platform/engine/Node.h"

namespace rr {

/// The first T on `node` or its shown descendants; null when `node` itself is hidden.
template <class T>
T* FindShown(const Node& node) {
  if (!node.ActiveSelf()) return nullptr;
  if (T* found = node.Get<T>()) return found;
  for (size_t i = 0; i < node.ChildCount(); ++i)
    if (T* found = FindShown<T>(node.Child(i))) return found;
  return nullptr;
}

}  // namespace rr
