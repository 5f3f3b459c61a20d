#pragma once
// Scene nodes: a name, tag, layer, active flag, transform, components and children.
//
// World frame: y up, left-handed, +z forward, +x right; a positive turn about up carries +z toward
// +x. Euler angles are degrees in 0..360, applied z first, then x, then y (roll, pitch, yaw).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/SlabPool.h"

namespace rr {

class Scene;

/// Which frame a translation or rotation is expressed in.
enum class Space { Self, World };

/// Whether a named message must find a receiver.
enum class MessageMode { ReceiverRequired, ReceiverOptional };

/// A node's components, in attachment order (storage from the short-list pools, SlabPool.h).
using NodeComponents = std::vector<std::shared_ptr<Component>, ShortListAllocator<std::shared_ptr<Component>>>;

/// A node of a scene or of a template.
class Node : public Object {
 public:
  /// A new node outside any scene (attach it with Engine::AddToScene or SetParent).
  static std::shared_ptr<Node> Make(const std::string& name);
  ~Node() override;

  /// Node name.
  const std::string& Name() const { return *name; }
  /// Renames the node.
  void SetName(const std::string& n) { name = &InternedName(n); }
  /// Tag ("Untagged" by default).
  const std::string& Tag() const { return TagText(tag); }
  /// Sets the tag (tags name kinds of objects, such as "Player"; a program uses at most kMaxTags).
  void SetTag(const std::string& t);
  /// True if the tag equals t.
  bool HasTag(const std::string& t) const { return TagText(tag) == t; }
  /// How many different tags a program can use.
  static constexpr std::size_t kMaxTags = 1024;
  /// Layer index 0..31.
  int Layer() const { return layer; }
  /// Sets the layer index (0..31).
  void SetLayer(int l);

  /// The node's own active flag.
  bool ActiveSelf() const { return activeSelf; }
  /// Active and every parent active, and part of a running scene.
  bool ActiveInHierarchy() const { return activeInHierarchy; }
  /// Sets the own flag; components below get Created/Enabled or Disabled at once.
  void SetActive(bool on);

  /// The scene this node belongs to (null for templates and nodes not yet attached).
  Scene* GetScene() const { return scene; }
  /// Parent or null for a root.
  Node* Parent() const { return parent; }
  /// The topmost ancestor (itself for a root).
  Node& Root();
  /// Moves the node under a new parent (null: a root of its scene), keeping its world pose if asked.
  void SetParent(Node* newParent, bool keepWorldPose = true);
  /// Number of children.
  size_t ChildCount() const { return children.size(); }
  /// Child i (0-based).
  Node& Child(size_t i) const { return *children[i]; }
  /// A descendant by path "A/B/C" (names of children), or null.
  Node* Find(const std::string& path) const;
  /// The path from the scene root: "Root/Child".
  std::string Path() const;
  /// True if this node is other or below it.
  bool IsDescendantOf(const Node& other) const;

  // Transform, local.
  /// Position relative to the parent.
  glm::vec3 LocalPosition() const { return localPosition; }
  /// Sets the position relative to the parent.
  void SetLocalPosition(const glm::vec3& p);
  /// Rotation relative to the parent.
  glm::quat LocalRotation() const { return localRotation; }
  /// Sets the rotation relative to the parent.
  void SetLocalRotation(const glm::quat& q) {
    localRotation = glm::normalize(q);
    TouchTransform();
  }
  /// Local Euler angles in degrees (0..360).
  glm::vec3 LocalEulerAngles() const;
  /// Sets the local rotation from Euler degrees.
  void SetLocalEulerAngles(const glm::vec3& e);
  /// Scale relative to the parent.
  glm::vec3 LocalScale() const { return localScale; }
  /// Sets the local scale.
  void SetLocalScale(const glm::vec3& s);

  // Transform, world.
  /// World position.
  glm::vec3 Position() const { return parent ? ParentedPosition() : localPosition; }
  /// Sets the world position.
  void SetPosition(const glm::vec3& p) {
    localPosition = parent ? ParentLocal(p) : p;
    TouchTransform();
  }
  /// World rotation.
  glm::quat Rotation() const {
    if (!parent) return localRotation;
    RefreshWorld();
    return worldRotation;
  }
  /// Sets the world rotation.
  void SetRotation(const glm::quat& q);
  /// World Euler angles in degrees (0..360).
  glm::vec3 EulerAngles() const;
  /// Sets the world rotation from Euler degrees.
  void SetEulerAngles(const glm::vec3& e);
  /// Sets world position and rotation together.
  void SetPose(const glm::vec3& p, const glm::quat& q);
  /// Product of the scales up the hierarchy (approximate under rotation, as usual).
  glm::vec3 LossyScale() const;
  /// Local-to-world matrix (kept from the last call until this node or a parent moves).
  glm::mat4 LocalToWorld() const {
    RefreshWorld();
    return KeptWorldMatrix();
  }
  /// World +z axis of the node.
  glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
  /// World +x axis of the node.
  glm::vec3 Right() const;
  /// World +y axis of the node.
  glm::vec3 Up() const;
  /// Moves by delta, in the node's own axes (Self) or world axes.
  void Translate(const glm::vec3& delta, Space space = Space::Self);
  /// Rotates by Euler degrees about own axes (Self) or world axes.
  void Rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);
  /// Rotates by an angle in degrees about an axis, in own or world axes.
  void RotateAround(const glm::vec3& axis, float degrees, Space space = Space::Self);
  /// Turns +z toward a world point, +y toward up as far as possible.
  void LookAt(const glm::vec3& target, const glm::vec3& up = glm::vec3(0, 1, 0));
  /// Local point to world.
  glm::vec3 TransformPoint(const glm::vec3& p) const;
  /// World point to local.
  glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
  /// Local direction to world (rotation only).
  glm::vec3 TransformDirection(const glm::vec3& d) const;
  /// World direction to local (rotation only).
  glm::vec3 InverseTransformDirection(const glm::vec3& d) const;
  /// How many nodes have been freed in the process so far: while it stays the same, a pointer to
  /// a node that was alive when it was read still points at that node (a crowd's animators keep
  /// their targets so, sparing each target's handle a cache line per frame).
  static std::uint64_t NodesGone();
  /// Asks the processor to fetch the local transform ahead of a read or write of it.
  void PrefetchTransform() const { __builtin_prefetch(&localPosition); }
  /// Counts every change of this node's own local transform (physics uses it to spot teleports).
  std::uint64_t TransformVersion() const { return transformVersion; }

  // Components.
  /// Adds a new component of type T; hooks run at once when the node is active in a scene.
  template <class T, class... Args>
  T& Add(Args&&... args) {
    auto c = MakePooled<T>(std::forward<Args>(args)...);
    T& ref = *c;
    Attach(std::move(c));
    return ref;
  }
  /// Attaches an already made component.
  void Attach(std::shared_ptr<Component> component);
  /// The first component of type T (or derived) on this node, or null.
  template <class T>
  T* Get() const {
    for (auto& c : components)
      if (auto* p = dynamic_cast<T*>(c.get()); p && !c->IsDestroying()) return p;
    return nullptr;
  }
  /// Every component of type T on this node.
  template <class T>
  std::vector<T*> GetAll() const {
    std::vector<T*> out;
    for (auto& c : components)
      if (auto* p = dynamic_cast<T*>(c.get()); p && !c->IsDestroying()) out.push_back(p);
    return out;
  }
  /// The first T on this node or its descendants, depth first; inactive nodes skipped unless asked.
  template <class T>
  T* FindInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy && scene) return nullptr;
    if (T* p = Get<T>()) return p;
    for (auto& ch : children)
      if (T* p = ch->FindInChildren<T>(includeInactive)) return p;
    return nullptr;
  }
  /// Every T on this node and its descendants, depth first.
  template <class T>
  std::vector<T*> FindAllInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  /// The first T on this node or its ancestors.
  template <class T>
  T* FindInParents() const {
    for (const Node* n = this; n; n = n->parent)
      if (T* p = n->Get<T>()) return p;
    return nullptr;
  }
  /// All components, in attachment order.
  const NodeComponents& Components() const { return components; }

  /// Calls the operation `message` on every component of this node that declares it.
  /// With ReceiverRequired and no receiver, writes an error line to the log.
  void SendMessage(const std::string& message, const std::any& argument = {},
                   MessageMode mode = MessageMode::ReceiverRequired);

  /// Set on a template's root: the template's resource name (for references and dumps).
  const std::string& TemplateName() const;
  /// Marks the node as the root of the named template ("" unmarks it).
  void SetTemplateName(const std::string& n);

 private:
  friend class Engine;
  friend class Scene;
  explicit Node(const std::string& name);
  explicit Node(const std::string* internedName);
  // A node named by an already interned name (a clone's), without looking it up again.
  static std::shared_ptr<Node> MakeNamed(const std::string* internedName);
  struct Made;  // what Make builds: the node and its shared count in one block
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy && scene) return;
    for (auto* p : GetAll<T>()) out.push_back(p);
    for (auto& ch : children) ch->CollectInChildren<T>(out, includeInactive);
  }
  void TouchTransform() {
    ++transformVersion;
    worldStamp = 0;
  }
  // Brings the kept world values up to date: a read compares what they were made from up the
  // chain and remakes only what changed, a write only counts and marks them old (a crowd's bodies
  // move every step).
  void RefreshWorld() const;
  glm::mat4 KeptWorldMatrix() const {
    return glm::mat4(glm::vec4(worldMatrix[0], 0.0f), glm::vec4(worldMatrix[1], 0.0f),
                     glm::vec4(worldMatrix[2], 0.0f), glm::vec4(worldMatrix[3], 1.0f));
  }
  // Names, tags and template names are few and repeat over a crowd (every zombie has its "Head"
  // and "ArmL"): each node points at one shared copy.
  static const std::string& InternedName(const std::string& n);
  static const std::string& TagText(std::uint16_t index);
  glm::mat4 LocalMatrix() const;  // translate * rotate * scale of the local transform
  glm::vec3 ParentedPosition() const;
  glm::vec3 ParentLocal(const glm::vec3& world) const;  // a world point in the parent's frame
  void RefreshActive(bool parentActive);  // recompute activeInHierarchy for the subtree, firing hooks
  void SetSceneRecursive(Scene* s);

  // Four cache lines, a node to a 256-byte pooled block (16 of them the shared count): the
  // first holds the count a handle reads, identity, parent and scene; the second the local
  // transform, flags and what the kept world values were made from, all an animator or a body
  // writes; the third the kept world values; the fourth what only structural changes touch.
  Node* parent = nullptr;
  Scene* scene = nullptr;
  glm::vec3 localPosition{0.0f};
  glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale{1.0f};
  bool activeSelf = true;
  bool activeInHierarchy = false;
  bool destroying = false;
  std::uint8_t layer = 0;
  // Only ever compared for equality with an earlier read, so wrapping after 2^32 changes is harmless.
  std::uint32_t transformVersion = 0;
  // The kept world values (an affine matrix: its last row is always 0 0 0 1), the stamp they were
  // made under (0: old or never made; a change of the own transform or parent clears it) and the
  // parent's stamp they were made from.
  mutable std::uint64_t worldStamp = 0;
  mutable std::uint64_t worldFromParentStamp = 0;
  mutable glm::quat worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
  mutable glm::mat4x3 worldMatrix{1.0f};
  std::vector<std::shared_ptr<Node>, ShortListAllocator<std::shared_ptr<Node>>> children;
  NodeComponents components;
  const std::string* name;
  std::uint16_t tag = 0;       // index into the program's tag table; 0 is "Untagged"
  bool namesTemplate = false;  // the root of a loaded template; its name is kept apart (few nodes have one)
};

/// Euler degrees (z, then x, then y) to a rotation.
glm::quat QuatFromEuler(const glm::vec3& degrees);
/// A rotation to Euler degrees in 0..360.
glm::vec3 EulerFromQuat(const glm::quat& q);

}  // namespace rr
