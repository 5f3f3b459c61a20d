#pragma once
// A scene: a named set of root nodes. The engine holds the open scenes; loading from content and
// switching between scenes live in src/platform/scene.
#include <memory>
#include <string>
#include <vector>

namespace rr {

class Node;

/// A node by path "Root/Child/…" among root nodes (the first segment names a root), or null.
Node* FindByPath(const std::vector<std::shared_ptr<Node>>& roots, const std::string& path);

/// An open scene.
class Scene {
 public:
  /// Scene name (its content resource name).
  const std::string& Name() const { return name; }
  /// Position in the build list, or -1 for scenes made in code.
  int BuildIndex() const { return buildIndex; }
  /// The root nodes in order.
  const std::vector<std::shared_ptr<Node>>& Roots() const { return roots; }
  /// A node by path from the roots ("Root/Child"), or null.
  Node* Find(const std::string& path) const;
  /// True for the engine's scene of nodes that survive scene loads.
  bool IsKeptScene() const { return kept; }

 private:
  friend class Engine;
  friend class Node;
  std::string name;
  int buildIndex = -1;
  bool kept = false;
  std::vector<std::shared_ptr<Node>> roots;
};

}  // namespace rr
