#pragma once
// The loaded scenes as JSON, for tests, bug reports and `--dump`. A dump is
//   {"format": 1, "frame": N, "time": seconds, "activeScene": "Name",
//    "scenes": [{"name", "buildIndex", "kept",
//                "content": {"format": 1, "nodes": [node, ...]},
//                "state": [{"path", "activeSelf", "activeInHierarchy", "position", "rotation",
//                           "scale", "components": [{"type", "enabled", "activeAndEnabled"}]}, ...]}]}
// "content" is exactly a scene file (Resources.h): every node with its local transform and every
// registered component with all of its fields read through the field table, so it loads back as
// it is. "state" is what the loader does not take: one entry per node, depth first, with its path,
// both active flags and its world pose (rotation as Euler degrees, scale as the product of the
// scales above). Components of unregistered classes appear in "state" only, typed "(unregistered)".
#include <string>

#include "platform/engine/Json.h"

namespace rr {

class Engine;
class Node;
class Component;

/// Writes scenes, nodes and components as JSON.
class SceneDump {
 public:
  /// Every open scene of the engine (the scene kept across loads last).
  static nlohmann::json Build(Engine& engine);
  /// One node and its subtree in the content format (as a template or scene file holds it).
  static nlohmann::json NodeContent(const Node& node);
  /// One registered component in the content format; null for an unregistered class.
  static nlohmann::json ComponentContent(const Component& component);
  /// Writes Build(engine) to a file, indented; false with `error` set to one line if it cannot.
  static bool Write(Engine& engine, const std::string& path, std::string& error);
};

}  // namespace rr
