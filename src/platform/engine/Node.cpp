/*
 * Keeps a tree of nodes and works out from it which components are live and where each node stands
 * in the world. Switching a node, giving it another parent or attaching a component can all run
 * component hooks, and a hook may change the tree again, so the loops here work on copies and
 * check state anew. World values are made on demand: RefreshWorld goes up to the root and
 * rebuilds, on the way down, what no longer matches its parent's stamp. Tags and template names
 * live in process-wide tables whose writers take a lock.
 */
#include "platform/engine/Node.h"

#include <glm/gtc/matrix_transform.hpp>

#include <atomic>
#include <cassert>
#include <cmath>
#include <mutex>
#include <unordered_map>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SharedValue.h"
#include "platform/engine/TypeInfo.h"

namespace rr {
namespace {

// Brings an angle into the range from 0 up to but not including 360: -90 becomes 270 and 725
// becomes 5.
float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0.0f) d += 360.0f;
  // Rounding can turn -0.00001 into 360 exactly.
  if (d >= 360.0f) d -= 360.0f;
  return d;
}

}  // namespace

// Angles are in degrees; the roll about z acts first, then the pitch about x, then the yaw about
// y. For example, (0, 90, 0) turns the z axis onto the x axis.
glm::quat QuatFromEuler(const glm::vec3& e) {
  glm::vec3 r = glm::radians(e);
  return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
         glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 EulerFromQuat(const glm::quat& q) {
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));  // m[column][row]
  // For yaw * pitch * roll the z column is (cos x sin y, -sin x, cos x cos y), which gives the
  // pitch here and the yaw below.
  float sx = -m[2][1];
  sx = glm::clamp(sx, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Within about 0.8 degrees of straight up or down, yaw and roll turn about nearly the same
    // axis and cannot be told apart, so the whole turn goes to the yaw.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

struct Node::Made : Node {
  explicit Made(const std::string& n) : Node(n) {}
  explicit Made(const std::string* n) : Node(n) {}
};

std::shared_ptr<Node> Node::Make(const std::string& name) { return MakePooled<Made>(name); }
std::shared_ptr<Node> Node::MakeNamed(const std::string* internedName) { return MakePooled<Made>(internedName); }

Node::Node(const std::string& n) : Node(&InternedName(n)) {}

// The pointer is kept, not the text, so it must come from InternedName and outlive the node.
Node::Node(const std::string* interned) : name(interned) {}

// The pool hands out 256-byte blocks, four whole cache lines, only while the layout above holds.
static_assert(sizeof(void*) != 8 || sizeof(Node) == 240, "keep a node at 240 bytes (see the field order in Node.h)");

namespace {
// Tags are few (content names kinds: "Player"); a node keeps a small index into this table.
// Entries are written once under the lock before their index is handed out, then only read.
struct TagTable {
  TagTable() {
    texts[0] = &InternString("Untagged");  // a new node's index 0, no lookup
    count = 1;
  }
  // The caller holds guard. When a new tag finds the table full this returns kMaxTags, which is
  // not a valid index; the first tag added after "Untagged" gets index 1.
  std::uint16_t IndexLocked(const std::string& t) {
    for (std::size_t i = 0; i < count; ++i)
      if (*texts[i] == t) return static_cast<std::uint16_t>(i);
    if (count == Node::kMaxTags) return Node::kMaxTags;
    texts[count] = &InternString(t);
    return static_cast<std::uint16_t>(count++);
  }
  std::mutex guard;
  const std::string* texts[Node::kMaxTags] = {};
  std::size_t count = 0;
};
TagTable& Tags() {
  static auto* table = new TagTable;  // kept to the end: nodes may outlive static destructors
  return *table;
}
}  // namespace

const std::string& Node::TagText(std::uint16_t index) { return *Tags().texts[index]; }

void Node::SetTag(const std::string& t) {
  std::uint16_t index;
  {
    TagTable& tags = Tags();
    // The lock covers only the lookup: the error below reaches log listeners, and one that set a
    // tag would deadlock if the lock were still held.
    std::lock_guard<std::mutex> lock(tags.guard);
    index = tags.IndexLocked(t);
  }
  if (index == kMaxTags) {
    Log::Error("Tag '" + t + "' of node '" + *name + "' is one more than the " + std::to_string(kMaxTags) +
               " different tags a game can use; tags name kinds of objects (\"Player\"): tell single "
               "objects apart by their names. The node stays tagged '" + Tag() + "'.");
    return;
  }
  tag = index;
}

namespace {
// Only the roots of loaded templates (a few dozen) have a template name: kept here, not in every
// node of a crowd. Templates load off the main thread too.
std::mutex templateNamesGuard;
std::unordered_map<const Node*, const std::string*>& TemplateNames() {
  static auto* names = new std::unordered_map<const Node*, const std::string*>;
  return *names;
}
}  // namespace

const std::string& Node::TemplateName() const {
  static const std::string* const kNoTemplate = &InternedName("");
  if (!namesTemplate) return *kNoTemplate;
  std::lock_guard<std::mutex> lock(templateNamesGuard);
  return *TemplateNames().at(this);
}

void Node::SetTemplateName(const std::string& n) {
  std::lock_guard<std::mutex> lock(templateNamesGuard);
  namesTemplate = !n.empty();
  if (namesTemplate) TemplateNames()[this] = &InternedName(n);
  else TemplateNames().erase(this);
}

const std::string& Node::InternedName(const std::string& n) { return InternString(n); }
namespace {
std::atomic<std::uint64_t> nodesGone{0};
}  // namespace

Node::~Node() {
  // The map is keyed by address, which the pool can give to a new node, so the entry must go with
  // this one.
  if (namesTemplate) SetTemplateName("");
  nodesGone.fetch_add(1, std::memory_order_relaxed);
}

std::uint64_t Node::NodesGone() { return nodesGone.load(std::memory_order_relaxed); }

void Node::SetLayer(int l) {
  assert(l >= 0 && l < 32 && "layers are 0..31; map a layer name with the physics layer table first");
  layer = static_cast<std::uint8_t>(l);
}

void Node::SetActive(bool on) {
  if (activeSelf == on) return;
  activeSelf = on;
  bool parentActive = parent ? parent->activeInHierarchy : (scene != nullptr);
  RefreshActive(parentActive);
}

// Recomputes the active state of this node and, if it changed, passes it on to the children.
// Switching on creates each component once, on its first activation, and then enables it;
// switching off disables the live ones and stops routines. Under an inactive parent,
// SetActive(true) changes only activeSelf and ends at the early return.
void Node::RefreshActive(bool parentActive) {
  bool now = parentActive && activeSelf && scene != nullptr && !destroying;
  if (now == activeInHierarchy) return;
  activeInHierarchy = now;
  // Hooks may add components or children; work on snapshots.
  auto comps = components;
  if (now) {
    for (auto& c : comps) {
      if (c->node != this || c->destroying) continue;
      if (!c->created) {
        c->created = true;
        Engine::Current().ComponentCreated(*c);
        c->Created();
      }
      if (c->enabled && !c->live && activeInHierarchy) {
        c->live = true;
        c->Enabled();
      }
    }
  } else {
    for (auto& c : comps) {
      if (c->live) {
        c->live = false;
        c->Disabled();
      }
      if (Engine::Exists()) Engine::Current().StopRoutines(*c);
    }
  }
  // A hook may have switched this node meanwhile, so the children get its current state, not the
  // one computed above.
  auto kids = children;
  for (auto& ch : kids)
    if (ch->parent == this) ch->RefreshActive(activeInHierarchy);
}

void Node::SetSceneRecursive(Scene* s) {
  scene = s;
  for (auto& ch : children) ch->SetSceneRecursive(s);
}

Node& Node::Root() {
  Node* n = this;
  while (n->parent) n = n->parent;
  return *n;
}

// Moves the node and its subtree under newParent, or to the roots of its current scene when that
// is null. Keeping the world pose holds position and rotation; the local scale is left alone, so
// the size in the world can change.
void Node::SetParent(Node* newParent, bool keepWorldPose) {
  if (newParent == parent) return;
  assert(!(newParent && newParent->IsDescendantOf(*this)) && "a node cannot become a child of its own descendant");
  glm::vec3 worldPos = Position();
  glm::quat worldRot = Rotation();
  std::shared_ptr<Node> self = std::static_pointer_cast<Node>(shared_from_this());
  if (parent) {
    std::erase(parent->children, self);
  } else if (scene) {
    std::erase(scene->roots, self);
  }
  parent = newParent;
  Scene* newScene = newParent ? newParent->scene : scene;
  if (newParent) {
    newParent->children.push_back(self);
  } else if (newScene) {
    newScene->roots.push_back(self);
  }
  // Must come before RefreshActive, which reads scene on each node it visits.
  SetSceneRecursive(newScene);
  if (keepWorldPose) SetPose(worldPos, worldRot);
  TouchTransform();
  RefreshActive(newParent ? newParent->activeInHierarchy : newScene != nullptr);
}

// Walks the path one part at a time: "../Arm" goes to the parent, then to its first child named
// Arm. Empty parts and single dots are skipped, so an empty path gives this node; a missing name,
// or ".." at a root, gives null.
Node* Node::Find(const std::string& path) const {
  const Node* n = this;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (!part.empty() && part != ".") {
      const Node* next = nullptr;
      if (part == "..") {
        next = n->parent;
      } else {
        for (auto& ch : n->children)
          if (*ch->name == part) {
            next = ch.get();
            break;
          }
      }
      if (!next) return nullptr;
      n = next;
    }
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<Node*>(n);
}

std::string Node::Path() const {
  return parent ? parent->Path() + "/" + *name : *name;
}

bool Node::IsDescendantOf(const Node& other) const {
  for (const Node* n = this; n; n = n->parent)
    if (n == &other) return true;
  return false;
}


void Node::SetLocalPosition(const glm::vec3& p) {
  localPosition = p;
  TouchTransform();
}
glm::vec3 Node::LocalEulerAngles() const { return EulerFromQuat(localRotation); }
void Node::SetLocalEulerAngles(const glm::vec3& e) { SetLocalRotation(QuatFromEuler(e)); }
void Node::SetLocalScale(const glm::vec3& s) {
  localScale = s;
  TouchTransform();
}

void Node::RefreshWorld() const {
  // Stamps are unique over the process: a parent remade, or another node in its place, never
  // matches a stamp kept before.
  static std::uint64_t stamps = 0;
  std::uint64_t parentStamp = 0;
  if (parent) {
    parent->RefreshWorld();
    parentStamp = parent->worldStamp;
  }
  // A stamp of 0 means there are no kept values. A parent rebuilt since then carries a new stamp,
  // say 9 where 7 was noted, so a change reaches descendants when they are next read, without
  // visiting them when it is made.
  if (worldStamp != 0 && worldFromParentStamp == parentStamp) return;
  const glm::mat4 local = LocalMatrix();
  if (parent) {
    worldMatrix = glm::mat4x3(parent->KeptWorldMatrix() * local);
    worldRotation = parent->worldRotation * localRotation;
  } else {
    worldMatrix = glm::mat4x3(local);
    worldRotation = localRotation;
  }
  worldStamp = ++stamps;
  worldFromParentStamp = parentStamp;
}

glm::mat4 Node::LocalMatrix() const {
  // translate * rotate * scale, written out: the same numbers without two 4x4 products.
  glm::mat4 local = glm::mat4_cast(localRotation);
  local[0] *= localScale.x;
  local[1] *= localScale.y;
  local[2] *= localScale.z;
  local[3] = glm::vec4(localPosition, 1.0f);
  return local;
}

glm::vec3 Node::ParentedPosition() const {
  // Below a root that moved (a zombie's health bar, read every frame), the root's matrix is its
  // local one, made here and not kept: keeping it would fetch the root's world values, a cache
  // line of every zombie nothing else reads in the frame. The numbers are those it would keep.
  if (!parent->parent && parent->worldStamp == 0) return glm::vec3(parent->LocalMatrix() * glm::vec4(localPosition, 1.0f));
  return glm::vec3(parent->LocalToWorld() * glm::vec4(localPosition, 1.0f));
}

glm::vec3 Node::ParentLocal(const glm::vec3& p) const {
  return glm::vec3(glm::inverse(parent->LocalToWorld()) * glm::vec4(p, 1.0f));
}


void Node::SetRotation(const glm::quat& q) {
  // World rotation is parent * local, so the local one is inverse(parent) * q; normalizing keeps
  // rounding errors from building up.
  localRotation = glm::normalize(parent ? glm::inverse(parent->Rotation()) * q : q);
  TouchTransform();
}

glm::vec3 Node::EulerAngles() const { return EulerFromQuat(Rotation()); }
void Node::SetEulerAngles(const glm::vec3& e) { SetRotation(QuatFromEuler(e)); }

void Node::SetPose(const glm::vec3& p, const glm::quat& q) {
  SetPosition(p);
  SetRotation(q);
}

glm::vec3 Node::LossyScale() const { return parent ? parent->LossyScale() * localScale : localScale; }

glm::vec3 Node::Right() const { return Rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Node::Up() const { return Rotation() * glm::vec3(0, 1, 0); }

void Node::Translate(const glm::vec3& delta, Space space) {
  SetPosition(Position() + (space == Space::Self ? Rotation() * delta : delta));
}

void Node::Rotate(const glm::vec3& e, Space space) {
  if (space == Space::Self) {
    // Multiplying on the right turns about the node's own axes, on the left about the world's.
    SetLocalRotation(localRotation * QuatFromEuler(e));
  } else {
    SetRotation(QuatFromEuler(e) * Rotation());
  }
}

void Node::RotateAround(const glm::vec3& axis, float degrees, Space space) {
  glm::quat r = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
  if (space == Space::Self) {
    SetLocalRotation(localRotation * r);
  } else {
    SetRotation(r * Rotation());
  }
}

// Builds a rotation whose z axis points at the target, with x and y derived from up. A target at
// the node's own position gives no direction and leaves the rotation as it was.
void Node::LookAt(const glm::vec3& target, const glm::vec3& up) {
  glm::vec3 f = target - Position();
  if (glm::dot(f, f) < 1e-12f) return;
  f = glm::normalize(f);
  glm::vec3 r = glm::cross(up, f);
  // With up parallel to f the cross product vanishes, so the z axis stands in for up; if f lies
  // along z too, x is taken as it is.
  if (glm::dot(r, r) < 1e-12f) r = glm::cross(glm::vec3(0, 0, 1), f);
  if (glm::dot(r, r) < 1e-12f) r = glm::vec3(1, 0, 0);
  r = glm::normalize(r);
  glm::vec3 u = glm::cross(f, r);
  SetRotation(glm::quat_cast(glm::mat3(r, u, f)));
}

glm::vec3 Node::TransformPoint(const glm::vec3& p) const { return glm::vec3(LocalToWorld() * glm::vec4(p, 1.0f)); }
glm::vec3 Node::InverseTransformPoint(const glm::vec3& p) const {
  return glm::vec3(glm::inverse(LocalToWorld()) * glm::vec4(p, 1.0f));
}
glm::vec3 Node::TransformDirection(const glm::vec3& d) const { return Rotation() * d; }
glm::vec3 Node::InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(Rotation()) * d; }

// On an inactive node the hooks wait: RefreshActive runs them when the node first becomes active.
void Node::Attach(std::shared_ptr<Component> c) {
  assert(c && !c->node && "a component can be attached to one node only");
  c->node = this;
  components.push_back(c);
  if (activeInHierarchy) {
    c->created = true;
    Engine::Current().ComponentCreated(*c);
    c->Created();
    // Created may have switched the node off, made the component live already or moved it, so all
    // of this is checked again.
    if (c->enabled && !c->live && activeInHierarchy && c->node == this) {
      c->live = true;
      c->Enabled();
    }
  }
}

// Calls the operation on each component of this node that declares it, disabled ones included;
// children are not reached. An inactive node receives nothing, which counts as having no receiver.
void Node::SendMessage(const std::string& message, const std::any& argument, MessageMode mode) {
  bool received = false;
  if (activeInHierarchy) {
    auto comps = components;
    for (auto& c : comps) {
      const TypeInfo* t = c->Type();
      if (!t || c->destroying) continue;
      const OperationInfo* op = t->FindOperation(message);
      if (!op) continue;
      // Set before the call, so a wrong argument logs just its own error and not a missing
      // receiver as well.
      received = true;
      if (!op->call(t->fromObject(c.get()), argument))
        Log::Error("Message '" + message + "' to '" + *name + "' (" + t->name + ") has an argument that is not " +
                   (op->argType.empty() ? "empty" : op->argType) + "; send the type the operation takes.");
    }
  }
  if (!received && mode == MessageMode::ReceiverRequired)
    Log::Error("SendMessage " + message + " has no receiver on node '" + *name +
               "': declare the operation in a component's Describe on that node, or send it as optional.");
}

}  // namespace rr
