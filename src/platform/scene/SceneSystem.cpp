/*
 * Switches scenes by name or build index, at the start of a frame or, through LoadNow, at once.
 * Load only stores a name and LoadAsync queues an operation; BeginFrame carries out both, the
 * plain request first. Either way ends in Activate, which closes the open scenes, opens the new
 * one and raises the events. The static Scenes functions forward to the current engine and its
 * SceneSystem.
 */
#include "platform/scene/SceneSystem.h"

#include "platform/content/ContentErrors.h"
#include "platform/content/Resources.h"
#include "platform/engine/Log.h"
#include "platform/prefs/Prefs.h"

namespace rr {
// The first match wins if a name is listed twice.
int SceneSystem::BuildIndexOf(const std::string& name) const {
  auto& list = Resources::BuildList();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == name) return static_cast<int>(i);
  return -1;
}

// The overloads that take an index treat an empty name as an unknown index.
std::string SceneSystem::NameOf(int buildIndex) const {
  auto& list = Resources::BuildList();
  if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size())) return "";
  return list[buildIndex];
}

bool SceneSystem::Activate(const std::string& name, int buildIndex, std::vector<std::shared_ptr<Node>> roots) {
  Engine& e = Engine::Current();
  Scene* old = e.ActiveScene();
  e.CloseAllScenes();
  onSceneOpening.Raise(name);
  Scene& s = e.OpenScene(name, buildIndex);
  e.SetActiveScene(s);
  // The nodes join after the switch, so ActiveScene() already answers with the new scene while
  // they are added.
  for (auto& r : roots) e.AddToScene(r, &s);
  onActiveSceneChanged.Raise(old, &s);
  onSceneLoaded.Raise(s);
  Log::Info("Loaded scene " + name);
  return true;
}

// The roots are loaded in full before Activate closes anything, so a scene with errors leaves the
// open scenes as they are.
bool SceneSystem::LoadNow(const std::string& name) {
  int index = BuildIndexOf(name);
  if (index < 0) {
    Log::Error("Scene '" + name + "' is not in the build list; add it to content/build.json.");
    return false;
  }
  std::vector<ContentError> errors;
  auto roots = Resources::LoadSceneRoots(name, &errors);
  if (!errors.empty()) {
    for (auto& err : errors) ContentErrors::Report(err.Text());
    return false;
  }
  return Activate(name, index, std::move(roots));
}

// A later request before the next frame overwrites the stored name, so only the last one is
// loaded. True means the request was accepted; errors in the scene's file show up only in LoadNow.
bool SceneSystem::Load(const std::string& name) {
  if (BuildIndexOf(name) < 0) {
    Log::Error("Scene '" + name + "' is not in the build list; add it to content/build.json.");
    return false;
  }
  pending = true;
  pendingName = name;
  return true;
}

bool SceneSystem::Load(int buildIndex) {
  std::string name = NameOf(buildIndex);
  if (name.empty()) {
    Log::Error("No scene has build index " + std::to_string(buildIndex) + "; the build list has " +
               std::to_string(Resources::BuildList().size()) + " scenes.");
    return false;
  }
  return Load(name);
}

std::shared_ptr<AsyncSceneLoad> SceneSystem::LoadAsync(const std::string& name) {
  int index = BuildIndexOf(name);
  if (index < 0) {
    Log::Error("Scene '" + name + "' is not in the build list; add it to content/build.json.");
    return nullptr;
  }
  auto op = std::make_shared<AsyncSceneLoad>();
  op->sceneName = name;
  op->buildIndex = index;
  op->file = std::make_shared<SceneFileLoad>(name, true);
  asyncLoads.push_back(op);
  return op;
}

std::shared_ptr<AsyncSceneLoad> SceneSystem::LoadAsync(int buildIndex) {
  std::string name = NameOf(buildIndex);
  if (name.empty()) {
    Log::Error("No scene has build index " + std::to_string(buildIndex) + ".");
    return nullptr;
  }
  return LoadAsync(name);
}

void SceneSystem::BeginFrame() {
  if (pending) {
    pending = false;
    // The flag is cleared first, so a Load made by a listener during this call stays pending for
    // the next frame.
    LoadNow(pendingName);
  }
  // Asynchronous loads advance one at a time, oldest first.
  if (asyncLoads.empty()) return;
  // This copy of the pointer keeps the operation, and with it the file behind the reference below,
  // alive after the queue entry is erased.
  auto op = asyncLoads.front();
  SceneFileLoad& file = *op->file;
  if (!file.Finished()) {
    file.Step(asyncNodesPerFrame);
    if (!file.Errors().empty()) {
      for (auto& err : file.Errors()) ContentErrors::Report(err.Text());
      op->failed = true;
      asyncLoads.erase(asyncLoads.begin());
      return;
    }
    // Building the nodes fills the first 0.9 of the bar: a file that is half done shows 0.45.
    op->progress = 0.9f * file.Progress();
    if (!file.Finished()) return;
  }
  // A held load stays at the front of the queue, so the loads behind it wait too.
  if (!op->allowActivation) return;
  asyncLoads.erase(asyncLoads.begin());
  // The operation has left the queue by now, so listeners can queue further loads; its file is
  // released only after the roots were taken.
  Activate(op->sceneName, op->buildIndex, file.TakeRoots());
  op->file.reset();
  op->progress = 1.0f;
  op->done = true;
  // The lambda holds the operation, so it lives until the notification runs even if the caller
  // dropped its pointer.
  Engine::Current().PostNotification([op] { op->completed.Raise(); });
}

SceneSystem& Scenes::System() {
  Engine& e = Engine::Current();
  if (auto* s = e.GetSystem<SceneSystem>()) return *s;
  return e.AddSystem<SceneSystem>();
}

bool Scenes::Load(const std::string& name) { return System().Load(name); }
bool Scenes::Load(int buildIndex) { return System().Load(buildIndex); }
std::shared_ptr<AsyncSceneLoad> Scenes::LoadAsync(const std::string& name) { return System().LoadAsync(name); }
std::shared_ptr<AsyncSceneLoad> Scenes::LoadAsync(int buildIndex) { return System().LoadAsync(buildIndex); }
Scene* Scenes::Active() { return Engine::Current().ActiveScene(); }
int Scenes::ActiveBuildIndex() {
  Scene* s = Active();
  return s ? s->BuildIndex() : -1;
}
std::string Scenes::ActiveName() {
  Scene* s = Active();
  return s ? s->Name() : "";
}
int Scenes::Count() { return static_cast<int>(Resources::BuildList().size()); }
Event<Scene&>& Scenes::OnSceneLoaded() { return System().onSceneLoaded; }
Event<Scene*, Scene*>& Scenes::OnActiveSceneChanged() { return System().onActiveSceneChanged; }
Event<>& Scenes::OnFocusLost() { return System().onFocusLost; }

void SceneSystem::NotifyFocusLost() {
  // On a phone the process may be killed in the background without another word.
  Prefs::Save();
  onFocusLost.Raise();
}
void Scenes::Quit() { Engine::Current().Quit(); }

}  // namespace rr
