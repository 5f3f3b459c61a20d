#pragma once
// Authored content by resource name. Files live under the content directory:
//   build.json                 {"format": 1, "scenes": ["Boot", "MainMenu", ...]}  (order = build index)
//   scenes/NAME.json           {"format": 1, "nodes": [node, ...]}
//   templates/NAME.json        {"format": 1, "node": node}
//   assets/NAME.json           {"format": 1, "type": "ClassName", field: value, ...}
// A node is {"name", "tag", "layer" (name or index), "active", "position", "rotation" (Euler
// degrees), "scale", "components": [{"type": "ClassName", "enabled": true, field: value, ...}],
// "children": [node, ...]}; every key but "name" may be left out. A node may instead be a copy of a
// template, {"template": "NAME", ...}: the other keys then replace the template's name, pose, tag,
// layer and active flag, and its "components" and "children" are added to the copy's.
// References are strings: a node path inside the same file ("Root/Child" in a scene; "" or "." for
// a template's root, "Child/Grandchild" below it), "template:NAME" (a template's root, or
// "template:NAME/Child/Path"), "asset:NAME" (a data asset). A reference field typed as a
// component takes that component on the named node.
// Loading runs in two phases, assign fields then resolve references; any error (unknown type or
// field, wrong type, dangling reference, JSON syntax) names the file, the JSON pointer and what
// was expected, and the load fails as a whole.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Asset.h"
#include "platform/engine/Node.h"

namespace rr {

/// One content error.
struct ContentError {
  std::string file;     ///< path relative to the content directory
  std::string pointer;  ///< JSON pointer of the offending value ("" for the whole file)
  std::string message;  ///< what was expected
  /// "file: pointer: message" as the log and --check-content print it.
  std::string Text() const;
};

/// A scene file loaded in steps, so that a loading screen keeps drawing: the file is read and its
/// JSON parsed on a worker thread (touching nothing shared); the nodes are then built on the
/// calling thread, a budget of nodes per step (each node apart from its children), and the
/// references resolved last. The tree and its errors are those of a whole-file parse.
class SceneFileLoad {
 public:
  /// Starts reading scenes/NAME.json; on a worker thread, or at the first Step when onWorker is false.
  SceneFileLoad(const std::string& sceneName, bool onWorker);
  ~SceneFileLoad();
  SceneFileLoad(const SceneFileLoad&) = delete;
  SceneFileLoad& operator=(const SceneFileLoad&) = delete;
  /// Builds up to nodeBudget more nodes (the references are resolved in a step of their own); true once finished.
  bool Step(int nodeBudget);
  /// True once every node is built and every reference resolved, or the load failed.
  bool Finished() const;
  /// The share of the work done, 0 to 1.
  float Progress() const;
  /// The errors; the load failed if any.
  const std::vector<ContentError>& Errors() const;
  /// The detached root nodes of a finished load without errors (once).
  std::vector<std::shared_ptr<Node>> TakeRoots();

 private:
  struct State;
  std::unique_ptr<State> state;
};

/// Loaded content, cached by name for the rest of the process.
class Resources {
 public:
  /// Points loading at a content directory (default: the source tree's content/).
  static void SetContentDirectory(const std::string& dir);
  /// The content directory in use.
  static const std::string& ContentDirectory();
  /// Forgets everything loaded (tests; switching content directories).
  static void Clear();

  /// A template's root node (not in any scene; instantiate it), or null with the errors logged.
  static Node* Template(const std::string& name);
  /// A data asset by name, or null (missing, broken, or not of class T: nothing is kept then, and
  /// the next call tries again).
  template <class T>
  static T* Asset(const std::string& name) {
    return dynamic_cast<T*>(AnyAsset(name));
  }
  /// A data asset of any class, or null.
  static rr::Asset* AnyAsset(const std::string& name);

  /// Parses a scene file into detached root nodes (no hooks run). Empty with errors on failure.
  static std::vector<std::shared_ptr<Node>> LoadSceneRoots(const std::string& sceneName,
                                                            std::vector<ContentError>* errors = nullptr);
  /// The build list (scene names by build index); empty with an error logged if unreadable.
  static const std::vector<std::string>& BuildList();

  /// Loads every file of a content directory and returns every error (for --check-content).
  static std::vector<ContentError> CheckAll(const std::string& dir);

  /// Parses one node (with children) from JSON text; for tests and tools. Errors name `file`.
  static std::shared_ptr<Node> ParseNode(const std::string& jsonText, const std::string& file,
                                         std::vector<ContentError>* errors);

 private:
  static Node* LoadTemplate(const std::string& name, std::vector<ContentError>* errors);
  static rr::Asset* LoadAsset(const std::string& name, std::vector<ContentError>* errors);
};

}  // namespace rr
