/*
 * Owns the scenes, systems and component index, and drives them through a frame in a fixed order,
 * from clocks and input through hooks and physics to destruction and rendering. A component joins
 * the passes once ComponentCreated has put it in the index. Destroy only queues a target with a
 * due tick, which RunDestruction carries out late in a frame, whereas CloseScene tears a whole
 * scene down at once. The hook passes walk the index by position, so inPass holds back compaction
 * while one is under way.
 */
#include "platform/engine/Engine.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeInfo.h"

namespace rr {

Engine::Engine() {
  if (current) {
    std::fprintf(stderr, "Only one Engine may exist at a time: destroy the old one before making another.\n");
    std::abort();
  }
  current = this;
  keptScene = std::make_unique<Scene>();
  keptScene->name = "KeptAcrossLoads";
  keptScene->kept = true;
}

Engine::~Engine() {
  // Close everything with hooks while the systems still exist, then drop the systems.
  for (auto& s : scenes)
    for (auto& r : std::vector<std::shared_ptr<Node>>(s->roots)) TearDown(*r);
  // The root lists are copied for these loops, so a hook that adds or removes a root does not
  // disturb the walk.
  for (auto& r : std::vector<std::shared_ptr<Node>>(keptScene->roots)) TearDown(*r);
  PurgeRoutines();
  // The index holds plain pointers, so it is emptied before the scenes release the components.
  index.Clear();
  scenes.clear();
  keptScene.reset();
  systems.clear();
  current = nullptr;
}

void Engine::NoEngine() {
  std::fprintf(stderr, "No Engine exists: make an rr::Engine (the app or the test fixture does) before using nodes.\n");
  std::abort();
}

bool Engine::Exists() { return current != nullptr; }

Scene& Engine::OpenScene(const std::string& name, int buildIndex) {
  auto s = std::make_unique<Scene>();
  s->name = name;
  s->buildIndex = buildIndex;
  Scene& ref = *s;
  scenes.push_back(std::move(s));
  if (!activeScene) activeScene = &ref;
  return ref;
}

void Engine::CloseScene(Scene& scene) {
  assert(!scene.kept && "the kept scene closes only with the engine");
  // The lists hold plain pointers: drop the torn-down components from them before the nodes go.
  std::vector<std::shared_ptr<Node>> roots = scene.roots;
  for (auto& r : roots) TearDown(*r);
  // Inside a pass the holes must stay, since compaction would shift entries under the running
  // loop; a later Compact closes them.
  if (!inPass) index.Compact();
  for (auto& r : roots) r->SetSceneRecursive(nullptr);
  scene.roots.clear();
  roots.clear();
  if (activeScene == &scene) activeScene = nullptr;
  std::erase_if(scenes, [&](auto& p) { return p.get() == &scene; });
  // Falls back to the earliest opened scene that remains.
  if (!activeScene && !scenes.empty()) activeScene = scenes.front().get();
}

void Engine::CloseAllScenes() {
  while (!scenes.empty()) CloseScene(*scenes.front());
}

std::vector<Scene*> Engine::Scenes() const {
  std::vector<Scene*> out;
  for (auto& s : scenes) out.push_back(s.get());
  return out;
}

void Engine::SetActiveScene(Scene& scene) { activeScene = &scene; }

void Engine::KeepAcrossLoads(Node& node) {
  if (node.Parent()) {
    Log::Error("KeepAcrossLoads works on root nodes only: '" + node.Name() + "' has a parent; keep its root instead.");
    return;
  }
  if (node.scene == keptScene.get()) return;
  // Holds the node through the move, because erasing it from its old root list could otherwise
  // drop its last owner.
  auto self = std::static_pointer_cast<Node>(node.shared_from_this());
  if (node.scene) std::erase(node.scene->roots, self);
  keptScene->roots.push_back(self);
  node.SetSceneRecursive(keptScene.get());
}

Node& Engine::AddToScene(std::shared_ptr<Node> node, Scene* scene) {
  if (!scene) scene = activeScene;
  if (!scene) scene = &OpenScene("Untitled");
  assert(!node->parent && !node->scene && "AddToScene takes a detached root node");
  Node& ref = *node;
  scene->roots.push_back(std::move(node));
  ref.SetSceneRecursive(scene);
  ref.RefreshActive(true);
  return ref;
}

Node& Engine::CreateNode(const std::string& name, Node* parent) {
  auto n = Node::Make(name);
  if (parent) {
    Node& ref = *n;
    n->SetParent(parent, false);
    return ref;
  }
  return AddToScene(std::move(n));
}

// Works in two passes. The tree is built first, with map recording the copy of each node and
// component; the registered fields are copied afterwards, when map is complete, so a field can
// refer to a part that was copied later than its own component. The result has no scene and no
// parent.
std::shared_ptr<Node> Engine::Clone(const Node& source) {
  CloneMap map;
  std::vector<std::pair<const Component*, Component*>> pairs;
  std::function<std::shared_ptr<Node>(const Node&)> copyTree = [&](const Node& src) {
    auto n = Node::MakeNamed(src.name);
    n->tag = src.tag;
    n->layer = src.layer;
    n->activeSelf = src.activeSelf;
    n->localPosition = src.localPosition;
    n->localRotation = src.localRotation;
    n->localScale = src.localScale;
    map[&src] = n.get();
    n->components.reserve(src.components.size());
    n->children.reserve(src.children.size());
    for (auto& c : src.components) {
      // Parts being destroyed get no copy, and so no entry in map either.
      if (c->destroying) continue;
      const TypeInfo* t = c->Type();
      if (!t || !t->create) {
        Log::Error("Cannot copy a component of node '" + src.Name() +
                   "': its class is not registered; give it RR_TYPE in its header and RR_REGISTER in its source.");
        continue;
      }
      auto copy = std::static_pointer_cast<Component>(t->create());
      copy->enabled = c->enabled;
      copy->node = n.get();
      n->components.push_back(copy);
      map[c.get()] = copy.get();
      pairs.emplace_back(c.get(), copy.get());
    }
    for (auto& ch : src.children) {
      if (ch->destroying) continue;
      auto k = copyTree(*ch);
      k->parent = n.get();
      n->children.push_back(k);
    }
    return n;
  };
  auto root = copyTree(source);
  for (auto& [src, dst] : pairs) {
    const TypeInfo* t = src->Type();
    void* s = t->fromObject(const_cast<Component*>(src));
    void* d = t->fromObject(dst);
    for (auto& f : t->fields) f.copy(s, d, map);
  }
  return root;
}

Node& Engine::Instantiate(const Node& source, std::optional<Pose> pose, Node* parent) {
  auto copy = Clone(source);
  Node& ref = *copy;
  Scene* scene = parent ? parent->scene : activeScene;
  if (!scene && !parent) scene = &OpenScene("Untitled");
  // Link in without hooks, place it, then bring it alive: Created hooks see the final pose.
  ref.parent = parent;
  if (parent) {
    parent->children.push_back(copy);
  } else {
    scene->roots.push_back(copy);
  }
  if (pose) ref.SetPose(pose->position, pose->rotation);
  ref.SetSceneRecursive(scene);
  // The argument is the state above the copy: the parent's effective activity, or true for a root,
  // whose scene cannot be null at this point.
  ref.RefreshActive(parent ? parent->activeInHierarchy : scene != nullptr);
  return ref;
}

void Engine::Destroy(Node& node, float delaySeconds) {
  if (!node.scene) {
    Log::Error("Destroy of '" + node.Name() + "': the node is not in a scene (a template?); templates stay loaded.");
    return;
  }
  // Ticks follow the scaled clock, so a delay of 2 seconds at scale 0.5 takes about 4 real
  // seconds. A negative delay counts as zero.
  std::int64_t due = clock.ticks + SecondsToTicks(std::max(0.0f, delaySeconds));
  pendingDestroy.push_back({node.weak_from_this(), due});
  // Keeping the earliest due tick lets RunDestruction skip the queue with one comparison when
  // nothing is due.
  nextDestroyTick = std::min(nextDestroyTick, due);
}

void Engine::Destroy(Component& component, float delaySeconds) {
  std::int64_t due = clock.ticks + SecondsToTicks(std::max(0.0f, delaySeconds));
  pendingDestroy.push_back({component.weak_from_this(), due});
  nextDestroyTick = std::min(nextDestroyTick, due);
}

void Engine::ComponentAttached(Component&) {}

void Engine::ComponentCreated(Component& c) {
  // The rising number lets queries that span several class buckets restore creation order.
  c.creationOrder = nextCreationOrder++;
  c.inFrameList = true;
  // A pass walks its list up to the length it had when it began, so a component listed during a
  // pass joins the next one.
  index.Add(c);
}

void Engine::PostNotification(std::function<void()> n) { notifications.push_back(std::move(n)); }

// With a pacer, one shown frame becomes zero or more engine frames of the lengths it returns. With
// no lengths the systems only render again. With three, drawing_ is true just for the third, at i
// = 2.
void Engine::RunShownFrame(float realSeconds) {
  if (!pacer_) {
    RunFrame(realSeconds);
    return;
  }
  ++shownFrames_;
  inShownFrame_ = true;
  for (auto& s : systems) s->BeginShownFrame();
  for (auto& s : systems) s->PollLiveInput();
  pacedLengths_.clear();
  if (pacer_) pacer_->FramesToRun(realSeconds, pacedLengths_);
  if (pacedLengths_.empty()) {
    for (auto& s : systems) s->Render();
  }
  for (size_t i = 0; i < pacedLengths_.size() && !quitRequested; ++i) {
    drawing_ = i + 1 == pacedLengths_.size();
    RunFrame(pacedLengths_[i]);
  }
  // Set again here because quitting between frames can leave it false.
  drawing_ = true;
  inShownFrame_ = false;
}

void Engine::AdvanceClock(float realSeconds) {
  // Example: with a maximumDelta of 0.1 and a scale of 0.5, a stall of 2 seconds gives an
  // unscaledDelta of 0.1 and a delta of 0.05.
  float unscaled = std::clamp(realSeconds, 0.0f, clock.maximumDelta);
  clock.unscaledDelta = unscaled;
  clock.delta = unscaled * clock.scale;
  clock.unscaledNow += unscaled;
  clock.now += clock.delta;
  clock.ticks = SecondsToTicks(clock.now);
}

void Engine::RunFrame(float realSeconds) {
  if (!inShownFrame_) ++shownFrames_;
  inFrame_ = true;
  // 0. Clocks.
  AdvanceClock(realSeconds);
  ++clock.frame;
  for (auto& s : systems) s->BeginFrame();
  // 1. Input.
  for (auto& s : systems) s->PollInput();
  // 2. Notifications.
  for (auto& s : systems) s->DeliverNotifications();
  // The list is taken out before the calls, so a notification posted by a callback waits for the
  // next frame instead of growing the vector being walked.
  auto posted = std::move(notifications);
  notifications.clear();
  for (auto& n : posted) n();
  // 3. First frames.
  RunFirstFrames();
  // 4. Physics.
  RunPhysics();
  // 5. Per-frame hooks.
  RunEveryFrame();
  // 6. Routines.
  ResumeRoutines();
  // 7. Destruction.
  RunDestruction();
  // 8. Render.
  for (auto& s : systems) s->Render();
  inFrame_ = false;
}

void Engine::RunFirstFrames() {
  ComponentList& queue = index.firstFrames;
  if (queue.items.empty()) return;
  inPass = true;
  // The length is fixed here: components created by a FirstFrame hook land beyond n and wait for
  // the next frame. Access is by position because such an append may reallocate the vector.
  const size_t n = queue.items.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = queue.items[i];
    if (!c) continue;
    if (!c->IsActiveAndEnabled()) continue;  // its first frame comes once it is enabled
    c->firstFrameDone = true;
    // Flagged and unlisted before the hook runs, so the hook cannot come twice and c is not
    // touched after FirstFrame returns.
    queue.Remove(*c);
    c->FirstFrame();
  }
  inPass = false;
  queue.Compact();
}

void Engine::RunPhysics() {
  clock.physicsAccumulator += clock.delta;
  int steps = 0;
  // Example: with a fixedStep of 0.02, an accumulator of 0.05 runs two steps and carries 0.01 into
  // the next frame. The small tolerance lets a sum that rounding left just short of a full step
  // still count.
  while (clock.physicsAccumulator >= clock.fixedStep - 1e-9 && steps < kMaxPhysicsStepsPerFrame) {
    clock.physicsAccumulator -= clock.fixedStep;
    ++steps;
    inPass = true;
    const std::vector<Component*>& list = index.physicsSteps.items;
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
      Component* c = list[i];
      if (c && c->Runs()) c->PhysicsStep();
    }
    inPass = false;
    for (auto& s : systems) s->StepPhysics(clock.fixedStep);
  }
  // When the cap was reached, the whole steps still owed are dropped and only the remainder is
  // kept, so one slow frame does not burden those after it. With a step of 0.02, a backlog of 0.05
  // shrinks to 0.01.
  if (steps == kMaxPhysicsStepsPerFrame && clock.physicsAccumulator >= clock.fixedStep)
    clock.physicsAccumulator = std::fmod(clock.physicsAccumulator, static_cast<double>(clock.fixedStep));
}

void Engine::RunEveryFrame() {
  inPass = true;
  const std::vector<Component*>& list = index.everyFrames.items;
  const size_t n = list.size();
  // A crowd's components lie apart in memory: the one after next is fetched while this one runs.
  constexpr size_t kAhead = 2;
  for (size_t i = 0; i < n; ++i) {
    if (i + kAhead < n && list[i + kAhead]) __builtin_prefetch(list[i + kAhead]);
    Component* c = list[i];
    if (c && c->Runs()) c->EveryFrame();
  }
  inPass = false;
}

RoutineHandle Engine::StartRoutine(Component& owner, Routine routine) {
  // Release passes ownership of the coroutine to the engine, which is why the refusal below has to
  // destroy the handle itself.
  auto h = routine.Release();
  if (!h) return {};
  if (!owner.node || !owner.node->ActiveInHierarchy() || owner.destroying) {
    Log::Error("StartRoutine on a component whose node is inactive: activate the node first.");
    h.destroy();
    return {};
  }
  RoutineEntry e{nextRoutineId++, &owner, h};
  routines.push_back(e);
  ResumeEntry(routines.size() - 1);
  return {e.id};
}

size_t Engine::RoutineIndex(std::uint64_t id) const {
  // Binary search works because ids only rise, entries are appended, and purging keeps their
  // order. An unknown id yields routines.size().
  auto at = std::lower_bound(routines.begin(), routines.end(), id,
                             [](const RoutineEntry& r, std::uint64_t wanted) { return r.id < wanted; });
  return at != routines.end() && at->id == id ? static_cast<size_t>(at - routines.begin()) : routines.size();
}

void Engine::ResumeEntry(size_t index) {
  // While this is set, PurgeRoutines leaves the entry alone, so a routine that stops itself does
  // not have its frame destroyed in the middle of resume().
  routines[index].running = true;
  auto h = routines[index].handle;
  std::uint64_t id = routines[index].id;
  h.resume();
  // The vector may have grown or lost stopped entries while it ran; find the entry again.
  if (size_t i = RoutineIndex(id); i < routines.size()) {
    RoutineEntry& r = routines[i];
    r.running = false;
    if (h.done()) {
      // A finished routine is only marked here; the next purge destroys its handle.
      r.stopped = true;
    } else {
      r.wakeTick = h.promise().wakeTick;
      r.wakeFrame = h.promise().wakeFrame;
    }
  }
}

void Engine::StopRoutine(RoutineHandle handle) {
  if (size_t i = RoutineIndex(handle.id); i < routines.size()) routines[i].stopped = true;
  PurgeRoutines();
}

void Engine::StopRoutines(const Component& owner) {
  bool any = false;
  for (auto& r : routines)
    if (r.owner == &owner) {
      r.stopped = true;
      any = true;
    }
  if (any) PurgeRoutines();
}

void Engine::PurgeRoutines() {
  // A routine that is running stops itself: it is destroyed once it suspends.
  std::vector<std::coroutine_handle<Routine::promise_type>> dead;
  std::erase_if(routines, [&](RoutineEntry& r) {
    if (r.stopped && !r.running) {
      dead.push_back(r.handle);
      return true;
    }
    return false;
  });
  // Destroying a coroutine runs the destructors of its locals, which may call back into the
  // engine, so this waits until the entries have left the vector.
  for (auto h : dead) h.destroy();
}

void Engine::ResumeRoutines() {
  size_t n = routines.size();
  std::vector<std::uint64_t> due;
  for (size_t i = 0; i < n; ++i) {
    const RoutineEntry& r = routines[i];
    // Both conditions must hold: a routine with wakeFrame 10 waits for frame 11 even if its tick
    // has already passed. Ids are gathered rather than positions, because resuming one routine can
    // start or purge others.
    if (!r.stopped && !r.running && clock.frame > r.wakeFrame && clock.ticks >= r.wakeTick) due.push_back(r.id);
  }
  inPass = true;
  for (auto id : due)
    if (size_t i = RoutineIndex(id); i < routines.size() && !routines[i].stopped) ResumeEntry(i);
  inPass = false;
  PurgeRoutines();
}

void Engine::RunDestruction() {
  // Destroyed hooks may ask for more destruction; carry that out too, a bounded number of rounds.
  for (int round = 0; round < 16 && nextDestroyTick <= clock.ticks; ++round) {
    std::vector<std::shared_ptr<Object>> due;
    std::vector<PendingDestroy> later;
    // Rebuilt from the entries that stay queued. A Destroy called by a hook further down lowers it
    // again, which is what brings on another round.
    nextDestroyTick = INT64_MAX;
    for (auto& p : pendingDestroy) {
      if (p.dueTick <= clock.ticks) {
        // The strong reference keeps a target alive while the hooks of others in this round run; a
        // target that is already gone is dropped.
        if (auto o = p.target.lock()) due.push_back(o);
      } else if (!p.target.expired()) {
        later.push_back(p);
        nextDestroyTick = std::min(nextDestroyTick, p.dueTick);
      }
    }
    pendingDestroy = std::move(later);
    if (due.empty()) break;
    for (auto& o : due) {
      if (auto* n = dynamic_cast<Node*>(o.get())) {
        // Tested at this late point because an earlier target may have covered this one: if a
        // parent and its child are both due and the parent goes first, the child is already
        // marked.
        if (!n->destroying && n->scene) RemoveNodeNow(*n);
      } else if (auto* c = dynamic_cast<Component*>(o.get())) {
        if (!c->destroying) RemoveComponentNow(*c);
      }
    }
  }
  index.Compact();
}

void Engine::TearDown(Node& node) {
  // Disabled hooks first (the subtree goes inactive), then Destroyed hooks, children first.
  node.destroying = true;
  node.RefreshActive(false);
  std::function<void(Node&)> destroyHooks = [&](Node& n) {
    n.destroying = true;
    for (auto& ch : std::vector<std::shared_ptr<Node>>(n.children.begin(), n.children.end())) destroyHooks(*ch);
    for (auto& c : std::vector<std::shared_ptr<Component>>(n.components.begin(), n.components.end())) {
      if (c->destroying) continue;
      StopRoutines(*c);
      // Set before the hook, so a removal that reaches this component again is skipped. Destroyed
      // is called only if Created once ran.
      c->destroying = true;
      if (c->created) c->Destroyed();
      c->inFrameList = false;
      index.Remove(*c);
    }
  };
  destroyHooks(node);
}

void Engine::RemoveNodeNow(Node& node) {
  // Keeps the node alive to the end of this function, since erasing it from its parent or scene
  // may release the last other owner.
  auto keep = std::static_pointer_cast<Node>(node.shared_from_this());
  TearDown(node);
  if (node.parent) {
    std::erase(node.parent->children, keep);
    node.parent = nullptr;
    node.TouchTransform();  // its kept world values were under the parent
  } else if (node.scene) {
    std::erase(node.scene->roots, keep);
  }
  node.SetSceneRecursive(nullptr);
}

// Follows TearDown's order for a single component: Disabled if live, routines stopped, then
// Destroyed, then unlisting. The node lets go of it last, and keep holds it until the return.
void Engine::RemoveComponentNow(Component& c) {
  auto keep = std::static_pointer_cast<Component>(c.shared_from_this());
  if (c.live) {
    c.live = false;
    c.Disabled();
  }
  StopRoutines(c);
  c.destroying = true;
  if (c.created) c.Destroyed();
  c.inFrameList = false;
  index.Remove(c);
  if (c.node) std::erase(c.node->components, keep);
}

}  // namespace rr
