#pragma once
// The engine: open scenes, the frame loop, deferred destruction, timed routines and the systems
// (input, physics, audio, renderer, scene loading, adverts) that plug into fixed points of a frame.
//
// THE FRAME. Engine::RunFrame(realSeconds) runs, in this order:
//   0. Clocks: frame time = min(real, maximum) × time scale; game time advances by it.
//      Systems' BeginFrame (a finished scene switch is applied here, so every component of a newly
//      loaded scene has been created and enabled before any first frame).
//   1. Input: systems' PollInput; this frame's went-down and went-up flags are set, last frame's cleared.
//   2. Notifications: systems' DeliverNotifications (the advert network's, platform/ads), then
//      the engine's posted notifications (finished scene activations), in the order they were posted.
//   3. First-frame hooks of active, enabled components that have not had theirs, in creation order.
//   4. Physics: the frame time feeds an accumulator; for each whole fixed step (at most
//      kMaxPhysicsStepsPerFrame, the rest is dropped): physics-step hooks in creation order, then
//      systems' StepPhysics (the world steps once, dynamic bodies write their nodes, contact and
//      trigger notifications gathered during the step are sent, each re-checking both sides live).
//   5. Per-frame hooks, in creation order, of components that have had their first frame.
//   6. Timed routines whose wait is over resume, in the order they began waiting.
//   7. Destruction: nodes and components whose destruction is due get Disabled and Destroyed
//      hooks and are removed; their handles read empty from here on.
//   8. Systems' Render (windowed: the renderer and the UI draw; headless: nothing). The app
//      presents the drawn frame after RunFrame returns. tests/platform/engine/FrameOrderTest.cpp
//      records one whole frame against this list.
//
// THE SHOWN FRAME. The app calls RunShownFrame(realSeconds) once per picture it presents. Normally
// that is one RunFrame. While a pacer is set (an instant replay, platform/tools/ReplaySystem.h) a
// shown frame is instead:
//   S1. Systems' BeginShownFrame, then PollLiveInput: the player's own input (Input::Live) is
//       polled and routed to the live controls (the replay's), once per shown frame.
//   S2. The pacer names the recorded frames to run: each is a whole RunFrame with its recorded
//       length (never a longer step), and only the last one draws (Drawing() is false for the
//       others, the UI is still built in each). With none (slow motion, pause), step 8 alone runs
//       again so the live controls redraw; the game's hooks do not run.
//
// WHAT IS ALLOWED DURING A PASS. Any hook may instantiate, destroy, re-parent, activate,
// subscribe or start routines. A pass iterates a snapshot: components added during it join the
// next pass (they are created and enabled at once, their first frame comes in step 3 of the next
// frame); destruction is carried out in step 7 only; a component disabled during a pass is
// skipped by the rest of it.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentIndex.h"
#include "platform/engine/Node.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Scene.h"

namespace rr {

/// A module that runs at fixed points of the frame. Owned by the engine.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  /// Step 0, after the clocks advanced.
  virtual void BeginFrame() {}
  /// Step 1.
  virtual void PollInput() {}
  /// Step 2.
  virtual void DeliverNotifications() {}
  /// Step 4, once per fixed step, after the physics-step hooks.
  virtual void StepPhysics(float stepSeconds) { (void)stepSeconds; }
  /// Step 8.
  virtual void Render() {}
  /// Shown frame S1, while a pacer is set: before the player's live input is polled.
  virtual void BeginShownFrame() {}
  /// Shown frame S1, while a pacer is set: the player's live input.
  virtual void PollLiveInput() {}
};

/// Paces the frames a replay runs against the frames it shows (THE SHOWN FRAME above).
class FramePacer {
 public:
  virtual ~FramePacer() = default;
  /// The lengths in seconds of the recorded frames to run before this picture (none: redraw).
  virtual void FramesToRun(float realSeconds, std::vector<float>& lengths) = 0;
};

/// A pose for instantiation.
struct Pose {
  glm::vec3 position{0.0f};                     ///< world position
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};   ///< world rotation
};

/// The engine. One exists at a time (tests make their own); Engine::Current reaches it.
class Engine {
 public:
  /// Physics steps run in one frame at the most; a burst of slow frames drops the rest.
  static constexpr int kMaxPhysicsStepsPerFrame = 8;

  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The engine that exists; aborts with a message if none does.
  static Engine& Current() {
    if (!current) NoEngine();
    return *current;
  }
  /// True while an engine exists.
  static bool Exists();

  // Systems.
  /// Adds a system; it runs at the frame points it overrides, in the order systems were added.
  template <class S, class... Args>
  S& AddSystem(Args&&... args) {
    auto s = std::make_unique<S>(std::forward<Args>(args)...);
    S& ref = *s;
    systems.push_back(std::move(s));
    return ref;
  }
  /// The first system of type S, or null.
  template <class S>
  S* GetSystem() const {
    for (auto& s : systems)
      if (auto* p = dynamic_cast<S*>(s.get())) return p;
    return nullptr;
  }

  // Scenes.
  /// Opens a new empty scene; it becomes the active scene if none is.
  Scene& OpenScene(const std::string& name, int buildIndex = -1);
  /// Closes a scene at once: its nodes get Disabled and Destroyed hooks and are removed.
  void CloseScene(Scene& scene);
  /// Closes every open scene but the kept one.
  void CloseAllScenes();
  /// The open scenes, oldest first (the kept scene is not among them).
  std::vector<Scene*> Scenes() const;
  /// The active scene (new nodes go there), or null.
  Scene* ActiveScene() const { return activeScene; }
  /// Makes an open scene the active one.
  void SetActiveScene(Scene& scene);
  /// The scene of nodes that survive scene loads.
  Scene& KeptScene() { return *keptScene; }
  /// Moves a root node (and its subtree) into the kept scene so it survives scene loads.
  void KeepAcrossLoads(Node& node);

  // Nodes.
  /// Makes a root of the scene (default: the active scene) from a detached node; hooks run at once.
  Node& AddToScene(std::shared_ptr<Node> node, Scene* scene = nullptr);
  /// Makes a new empty node under parent, or as a root of the active scene.
  Node& CreateNode(const std::string& name, Node* parent = nullptr);
  /// Copies a template or live node tree with its components' current field values; references
  /// inside the tree point at the copies, those outside stay. Under parent (or a root of the
  /// active scene) at the pose if given, else at the source's local pose.
  Node& Instantiate(const Node& source, std::optional<Pose> pose = std::nullopt, Node* parent = nullptr);
  /// A detached deep copy (no hooks run); used for templates and instantiation. Needs no engine.
  static std::shared_ptr<Node> Clone(const Node& source);
  /// Destroys the node and its subtree at the end of this frame, or after delay seconds of game time.
  void Destroy(Node& node, float delaySeconds = 0.0f);
  /// Destroys one component at the end of this frame, or after a delay.
  void Destroy(Component& component, float delaySeconds = 0.0f);

  // Finding (from the engine's per-type index: the cost is the number of T's, not the scene's size).
  /// The first component of type T in the open scenes (kept scene included), in creation order.
  template <class T>
  T* FindFirst(bool includeInactive = false) const {
    return index.First<T>(includeInactive);
  }
  /// The component of type T that `better` ranks first among those `admit` lets in, the earlier
  /// created among equals (no list is made: for look-ups many components repeat each frame).
  template <class T, class Admit, class Better>
  T* FindBest(Admit&& admit, Better&& better, bool includeInactive = false) const {
    return index.Best<T>(includeInactive, admit, better);
  }
  /// Every component of type T in the open scenes, in creation order.
  template <class T>
  std::vector<T*> FindAll(bool includeInactive = false) const {
    return index.All<T>(includeInactive);
  }

  // Frame.
  /// Runs one frame as documented at the top of this file.
  void RunFrame(float realSeconds);
  /// Runs the frames of one shown picture: one RunFrame, or as the pacer says (see the top).
  void RunShownFrame(float realSeconds);
  /// Sets the pacer (null: none); it must outlive its time as pacer.
  void SetPacer(FramePacer* pacer) { pacer_ = pacer; }
  /// The pacer, or null.
  FramePacer* Pacer() const { return pacer_; }
  /// False during the frames of a shown frame that do not draw (the renderer skips them).
  bool Drawing() const { return drawing_; }
  /// Says that no frame of this run is ever drawn or dumped (the app's headless run without a play
  /// script or a dump): what only the eye would see (crowd figures' poses, bars turned to the
  /// camera, particles, the UI's build) may then be left undone. Off unless the app sets it.
  void SetUnseen(bool unseen) { unseen_ = unseen; }
  /// True in a run no frame of which is ever drawn or dumped (SetUnseen).
  bool Unseen() const { return unseen_; }
  /// True while RunFrame runs (a scene opened by LoadNow outside it opens before the next frame's clocks).
  bool InFrame() const { return inFrame_; }
  /// Step 0's clock advance by a frame's real length (RunFrame does it; replays redo it).
  void AdvanceClock(float realSeconds);
  /// Shown frames so far: RunShownFrame calls, and RunFrame calls made without one.
  std::uint64_t ShownFrames() const { return shownFrames_; }
  /// Posts a notification delivered in step 2 of the next frame (or this one, if before step 2).
  void PostNotification(std::function<void()> notification);
  /// Asks the application to quit at the end of this frame.
  void Quit() { quitRequested = true; }
  /// True once Quit was asked.
  bool QuitRequested() const { return quitRequested; }

  // Routines (used by Component).
  /// Starts a routine owned by the component; its first step runs at once.
  RoutineHandle StartRoutine(Component& owner, Routine routine);
  /// Stops one routine.
  void StopRoutine(RoutineHandle handle);
  /// Stops every routine the component owns.
  void StopRoutines(const Component& owner);
  /// Number of routines running (for tests).
  size_t RoutineCount() const { return routines.size(); }

  /// Clock state (read through Time).
  struct Clock {
    float delta = 0.0f, unscaledDelta = 0.0f;
    double now = 0.0, unscaledNow = 0.0;
    std::int64_t ticks = 0;
    float scale = 1.0f;
    float fixedStep = 1.0f / 60.0f;
    float maximumDelta = 1.0f / 3.0f;  // a third of a second: the chase camera jumps at that step
    double physicsAccumulator = 0.0;
    std::uint64_t frame = 0;
  };
  /// The clocks.
  Clock& GetClock() { return clock; }

  // Called by Node as components come alive or go.
  void ComponentAttached(Component& c);
  void ComponentCreated(Component& c);

 private:
  // Inline, with the test above: a crowd's components read the clock through it every frame.
  static inline Engine* current = nullptr;
  [[noreturn]] static void NoEngine();
  struct RoutineEntry {
    std::uint64_t id;
    Component* owner;           // stopped before its owner is removed, so never dangles
    std::coroutine_handle<Routine::promise_type> handle;
    bool running = false;
    bool stopped = false;
    // Its wait, copied from the promise whenever it suspends, so that finding the due routines
    // reads this list alone, not every routine's frame.
    std::int64_t wakeTick = 0;
    std::uint64_t wakeFrame = 0;
  };
  struct PendingDestroy {
    std::weak_ptr<Object> target;  // a Node or a Component
    std::int64_t dueTick;
  };

  void RunFirstFrames();
  void RunPhysics();
  void RunEveryFrame();
  void ResumeRoutines();
  void RunDestruction();
  void RemoveNodeNow(Node& node);
  void RemoveComponentNow(Component& c);
  void TearDown(Node& node);
  void ResumeEntry(size_t index);
  // Where the routine of this id is in `routines`, or routines.size() when it has gone. The list
  // keeps the order routines began in, ids rising, so an id is found by halving.
  size_t RoutineIndex(std::uint64_t id) const;
  void PurgeRoutines();

  std::vector<std::unique_ptr<EngineSystem>> systems;
  std::vector<std::unique_ptr<Scene>> scenes;
  std::unique_ptr<Scene> keptScene;
  Scene* activeScene = nullptr;
  ComponentIndex index;                                    // live components, per type and per hook
  std::vector<RoutineEntry> routines;
  std::vector<PendingDestroy> pendingDestroy;
  std::int64_t nextDestroyTick = INT64_MAX;                // the earliest due tick of pendingDestroy
  std::vector<std::function<void()>> notifications;
  std::uint64_t nextRoutineId = 1;
  std::uint64_t nextCreationOrder = 1;
  bool inPass = false;
  bool quitRequested = false;
  Clock clock;
  FramePacer* pacer_ = nullptr;
  bool drawing_ = true;
  bool unseen_ = false;
  bool inFrame_ = false;
  bool inShownFrame_ = false;
  std::uint64_t shownFrames_ = 0;
  std::vector<float> pacedLengths_;
};

}  // namespace rr
