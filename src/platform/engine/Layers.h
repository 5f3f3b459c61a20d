#pragma once
// The 32 named node layers. Names come from content (physics/layers.json, read by the physics
// module, which also keeps the collision matrix); content may name a node's layer by its name.
#include <string>

namespace rr {

/// Layer names by index.
class Layers {
 public:
  /// The index of a named layer, or -1 if no layer has that name.
  static int NameToLayer(const std::string& name);
  /// The name of layer i ("" if unnamed).
  static const std::string& LayerName(int index);
  /// Names layer i (0..31).
  static void SetName(int index, const std::string& name);
};

}  // namespace rr
