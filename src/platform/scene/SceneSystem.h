#pragma once
// Scene loading and switching. A load replaces every open scene (the kept scene stays). Loads
// asked for during a frame are carried out at the start of the next frame, so that a scene's
// components are all created and enabled before any of them runs its first frame.
//
// An asynchronous load reads and parses its file on a worker thread and builds the scene's nodes
// on the main thread at the start of each frame, a budget of nodes per frame, so a loading bar
// drawn meanwhile shows the real progress (0 to 0.9). At 0.9 the scene is ready; it replaces the
// open scenes in the frame where it is ready and its activation is allowed. Held back, it waits
// at 0.9. Several asynchronous loads run one after another, oldest first.
#include <memory>
#include <string>
#include <vector>

#include "platform/content/Resources.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Event.h"

namespace rr {

/// An asynchronous scene load in progress.
class AsyncSceneLoad {
 public:
  /// 0..1; held at 0.9 while activation is not allowed.
  float Progress() const { return progress; }
  /// True once the new scene is active.
  bool IsDone() const { return done; }
  /// Whether the load may switch scenes once ready (default true).
  bool AllowActivation() const { return allowActivation; }
  /// Holds the switch back (false) or lets it happen (true).
  void SetAllowActivation(bool allow) { allowActivation = allow; }
  /// The scene being loaded.
  const std::string& SceneName() const { return sceneName; }
  /// True if the scene could not be loaded (its errors were logged); it never becomes done.
  bool HasFailed() const { return failed; }
  /// Raised (as a frame notification) once the scene is active.
  Event<>& OnCompleted() { return completed; }

 private:
  friend class SceneSystem;
  std::string sceneName;
  int buildIndex = -1;
  float progress = 0.0f;
  bool done = false;
  bool allowActivation = true;
  bool failed = false;
  std::shared_ptr<SceneFileLoad> file;
  Event<> completed;
};

/// The engine system behind Scenes.
class SceneSystem : public EngineSystem {
 public:
  void BeginFrame() override;

  /// The build index of a scene name, or -1.
  int BuildIndexOf(const std::string& name) const;
  /// Loads and activates a scene now (outside any pass: start-up, tests). False on failure.
  bool LoadNow(const std::string& name);
  /// Asks for a load at the start of the next frame. False for an unknown scene.
  bool Load(const std::string& name);
  /// The same by build index.
  bool Load(int buildIndex);
  /// Starts an asynchronous load; null for an unknown scene.
  std::shared_ptr<AsyncSceneLoad> LoadAsync(const std::string& name);
  /// The same by build index.
  std::shared_ptr<AsyncSceneLoad> LoadAsync(int buildIndex);
  /// Nodes an asynchronous load builds per frame.
  void SetAsyncNodesPerFrame(int nodes) { asyncNodesPerFrame = nodes < 1 ? 1 : nodes; }
  /// Nodes an asynchronous load builds per frame.
  int AsyncNodesPerFrame() const { return asyncNodesPerFrame; }

  /// Raised when a loaded scene is about to open: the scenes before it are closed (their
  /// components gone), none of its components exists yet. Gets its name.
  Event<const std::string&> onSceneOpening;
  /// Raised after a loaded scene's nodes were created and enabled.
  Event<Scene&> onSceneLoaded;
  /// Raised when the active scene changes (old may be null).
  Event<Scene*, Scene*> onActiveSceneChanged;
  /// Raised when the window loses the focus or the application is about to go to the background.
  Event<> onFocusLost;

  /// The window lost the focus or the application goes to the background: the preference store
  /// is written to disk, then onFocusLost is raised (a running game pauses).
  void NotifyFocusLost();

 private:
  bool Activate(const std::string& name, int buildIndex, std::vector<std::shared_ptr<Node>> roots);
  std::string NameOf(int buildIndex) const;
  std::string pendingName;
  bool pending = false;
  std::vector<std::shared_ptr<AsyncSceneLoad>> asyncLoads;
  int asyncNodesPerFrame = kDefaultAsyncNodesPerFrame;
  static constexpr int kDefaultAsyncNodesPerFrame = 32;
};

/// The game's view of scene loading (forwards to the engine's SceneSystem, added on first use).
class Scenes {
 public:
  /// Loads a scene by name, replacing the open scenes, at the start of the next frame.
  static bool Load(const std::string& name);
  /// Loads a scene by build index.
  static bool Load(int buildIndex);
  /// Asynchronous load with progress and held activation.
  static std::shared_ptr<AsyncSceneLoad> LoadAsync(const std::string& name);
  /// Asynchronous load by build index.
  static std::shared_ptr<AsyncSceneLoad> LoadAsync(int buildIndex);
  /// The active scene or null.
  static Scene* Active();
  /// The active scene's build index (-1 if none).
  static int ActiveBuildIndex();
  /// The active scene's name ("" if none).
  static std::string ActiveName();
  /// The number of scenes in the build list.
  static int Count();
  /// Scene-loaded notification.
  static Event<Scene&>& OnSceneLoaded();
  /// Active-scene-changed notification.
  static Event<Scene*, Scene*>& OnActiveSceneChanged();
  /// Raised when the window loses the focus or the application goes to the background.
  static Event<>& OnFocusLost();
  /// Asks the application to quit.
  static void Quit();
  /// The engine's scene system.
  static SceneSystem& System();
};

}  // namespace rr
