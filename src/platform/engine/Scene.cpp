/*
 * Resolves a path by matching its first segment against the roots and leaving the rest to that
 * node's own search.
 */
#include "platform/engine/Scene.h"

#include "platform/engine/Node.h"

namespace rr {

Node* Scene::Find(const std::string& path) const { return FindByPath(roots, path); }

Node* FindByPath(const std::vector<std::shared_ptr<Node>>& roots, const std::string& path) {
  size_t slash = path.find('/');
  std::string first = path.substr(0, slash);
  for (auto& r : roots)
    if (r->Name() == first) {
      if (slash == std::string::npos) return r.get();
      // Roots may share a name, so a miss here tries the next one.
      if (Node* n = r->Find(path.substr(slash + 1))) return n;
    }
  return nullptr;
}

}  // namespace rr
