#pragma once
// Inside of PhysicsWorld, shared by its source files (PhysicsWorld.cpp: bodies and colliders,
// PhysicsWorldStep.cpp: stepping and events, PhysicsWorldQuery.cpp: queries and explosions).
#include "platform/physics/BulletStepWorld.h"
#include "platform/physics/ColliderShape.h"
#include "platform/physics/CrowdBroadphase.h"
#include "platform/physics/CrowdPass.h"
#include "platform/physics/PhysicsPairIndex.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/UprightCapsuleBox.h"

#include "platform/engine/SlabPool.h"

#include <btBulletDynamicsCommon.h>

#include <cstddef>
#include <unordered_map>

namespace rr {

struct PhysicsWorld::Impl {
  struct Body;

  /// The broadphase's pair test: the layer matrix, and no pair of two solids that cannot move
  /// (static or kinematic): the solver leaves such a pair alone and no event reports it.
  struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
  };

  static constexpr std::uint64_t kNoEpoch = ~std::uint64_t{0};

  /// What a Bullet object's user index says it is.
  enum ObjectKind : int { kBodyObject = 1, kColliderObject = 2 };

  struct Collider {
    ColliderId id;
    ColliderDesc desc;
    Body* body = nullptr;                          ///< null: static, in the world at desc.local
    ColliderShape shape;
    std::unique_ptr<btCollisionObject> object;     ///< own object (triggers and body-less colliders)
    std::uint64_t quietStaysAt = kNoEpoch;         ///< listener epoch in which its side hears no Stays
  };

  /// Ends the Bullet body made in a Body's own storage (the storage goes with the Body).
  struct EndInPlace {
    void operator()(btRigidBody* rb) const { rb->~btRigidBody(); }
  };

  struct Body {
    // What every step reads of every moving body (the teleports of moved nodes, the poses written
    // back, the velocities before the step) lies first and together, the desc's mass and
    // kinematic flag right after: a crowd's bodies cost two or three cache lines each, not five.
    /// Body space -> Bullet's space: the centre of mass, or a lone solid's own place (LoneSolid).
    btTransform centreOfMass = btTransform::getIdentity();
    btVector3 preStepVelocity{0, 0, 0};
    std::unique_ptr<btRigidBody, EndInPlace> rb;   ///< made in `rbStorage`
    BodyId id;
    std::size_t listIndex = 0;                     ///< place in `bodyList`
    std::size_t crowdIndex = kNotInCrowd;          ///< place in `crowdList` (kNotInCrowd: not a crowd body)
    BodyDesc desc;
    std::unique_ptr<btCompoundShape> compound;     ///< when the solids are more than one bare shape
    std::vector<Collider*> solids;                 ///< compound child i is solids[i]
    std::vector<Collider*> triggers;               ///< own objects riding on the body
    std::vector<btActionInterface*> actions;       ///< leave the world with the body
    // The Bullet body lies inside, and Bodies come from a pool of their own in the order they are
    // made: Bullet's passes over its bodies (each step makes a dozen) and ours walk one stretch of
    // memory in order, where bodies from the heap lay scattered among everything a spawn makes.
    alignas(btRigidBody) std::byte rbStorage[sizeof(btRigidBody)];

    static void* operator new(std::size_t) { return PoolFor<Body>().Allocate(); }
    static void operator delete(void* p) { PoolFor<Body>().Free(p); }
  };
  static constexpr std::size_t kNotInCrowd = ~std::size_t{0};

  /// A pair that touched in some step.
  struct Pair {
    std::uint64_t key = 0;                         ///< objectA in the high half, objectB in the low
    std::uint64_t stamp = 0;                       ///< step in which it was last seen
    bool trigger = false;
    std::uint32_t objectA = 0, objectB = 0;        ///< object ids, A the lower
    ColliderId colliderA, colliderB;
    BodyId bodyA, bodyB;
    std::uint64_t userA = 0, userB = 0;
    std::uint32_t eventIndex = 0;                  ///< its event in this step
    std::uint64_t eventStamp = 0;                  ///< step of its last event
    std::uint64_t quietAt = kNoEpoch;              ///< listener epoch in which neither side hears Stays
  };

  /// What the manifold at one place of the dispatcher's list belonged to in the last step: while
  /// the same manifold of the same objects sits there, its pair needs no lookup.
  struct ManifoldSlot {
    const btPersistentManifold* manifold = nullptr;
    const btCollisionObject* body0 = nullptr;
    const btCollisionObject* body1 = nullptr;
    std::uint64_t key = 0;
    std::uint32_t pair = 0;
  };

  PhysicsSettings settings;
  PhysicsLayers layers;
  std::unique_ptr<btDefaultCollisionConfiguration> config;
  UprightCapsuleBox capsuleBox;                    ///< outlives the dispatcher that uses it
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<CrowdBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  btEmptyShape emptyShape;
  PairFilter pairFilter;

  std::uint64_t removals = 0;                      ///< bodies and colliders removed so far
  std::uint32_t nextId = 1;                        ///< shared by bodies and colliders: object ids never clash
  std::unordered_map<std::uint32_t, std::unique_ptr<Body>> bodies;
  std::unordered_map<std::uint32_t, std::unique_ptr<Collider>> colliders;
  std::vector<Body*> bodyList;
  PhysicsPairIndex bodyIndex;                      ///< a body's id -> its place in `bodyList` (one probe, no node)
  std::vector<Collider*> ridingTriggers;           ///< triggers attached to bodies, placed before each step
  /// A crowd body's Bullet body and half its height.
  struct CrowdBody {
    btRigidBody* rb = nullptr;
    float halfHeight = 0.0f;
  };
  std::vector<Body*> crowdList;                    ///< the crowd bodies, in the order the pass takes them
  std::vector<CrowdBody> crowdBodies;              ///< beside crowdList
  std::vector<CrowdMember> crowdMembers;           ///< beside crowdList: the pass's view, kept across steps
  CrowdPass crowdPass;
  int crowdTouching = 0;                           ///< crowd pairs touching in the last step

  double accumulator = 0.0;
  std::uint64_t stepCount = 0;
  bool aabbsStale = true;
  bool othersFresh = false;                        ///< while aabbsStale: every box but the crowd's is fresh
  /// Some object moved or came in since the boxes were last refreshed.
  void MarkAabbsStale() {
    aabbsStale = true;
    othersFresh = false;
  }
  std::vector<Pair> pairs;                         ///< tracked pairs, in no particular order
  PhysicsPairIndex pairIndex;                      ///< a pair's key -> its place in `pairs`
  std::vector<ContactEvent> events;
  std::vector<ContactPoint> points;
  std::vector<std::pair<std::uint32_t, btPersistentManifold*>> scratch;
  std::vector<ManifoldSlot> manifoldSlots;
  std::uint64_t listenerEpoch = kNoEpoch;

  Body* FindBody(BodyId id) const;
  Collider* FindCollider(ColliderId id) const;
  /// Dynamic: moved by the solver (not static, not kinematic).
  static bool IsDynamic(const Body& b);
  int GroupOf(int layer) const { return static_cast<int>(1u << (layer & 31)); }
  int MaskOf(int layer) const { return static_cast<int>(layers.CollisionMask(layer).value); }
  /// True when the body's one solid, off its origin, is the body's own shape (no compound): with
  /// every rotation frozen no torque turns the body, so where Bullet puts its centre moves nothing.
  static bool LoneSolid(const Body& b);
  /// Where the body's centre of mass is in the world (the authored one, whatever Bullet's space).
  btVector3 MassCentre(const Body& b) const;
  /// Rebuilds the body's shape from its solids and re-inserts it, keeping its pose.
  void RebuildBody(Body& b);
  void InsertBody(Body& b);
  /// Takes the body into the crowd or out of it, as its layer and shape now say (before it enters
  /// the world: the broadphase reads it then).
  void UpdateCrowdMembership(Body& b);
  void LeaveCrowd(Body& b);
  /// The crowd pass's inverse mass of a body whose mass or kind changed.
  void RefreshCrowdMass(const Body& b);
  /// Takes every body's velocity before the step and keeps the crowd bodies apart (before the
  /// Bullet step).
  void SeparateCrowd();
  void ApplyMotionSettings(Body& b);
  void InsertColliderObject(Collider& c);
  btTransform ColliderWorld(const Collider& c) const;
  /// Forgets the tracked pairs of an object that leaves the world.
  void DropPairs(std::uint32_t objectId);
  /// Forgets pairs[i]; the last pair takes its place.
  void RemovePairAt(std::size_t i);
  /// The collider of a Bullet object for a compound child index (or -1).
  Collider* Resolve(const btCollisionObject* object, int childIndex) const;
  /// The body a Bullet object belongs to (its own or the one a trigger rides on).
  static Body* OwnerOf(const btCollisionObject* object);
  static std::uint32_t ObjectId(const btCollisionObject* object) {
    return static_cast<std::uint32_t>(object->getUserIndex2());
  }
  /// Brings the boxes up to date for a query; one that can meet no crowd body (`crowdToo` false)
  /// leaves the crowd's boxes as they are, a dense crowd being most of what moves.
  void RefreshAabbs(bool crowdToo = true);
  void GatherEvents();
  /// Makes the Bullet objects (broadphase, dispatcher, solver, world).
  void MakeBulletWorld();
  /// Before the first object of a new scene: an empty world that has stepped gets new Bullet
  /// objects, so the broadphase tree, pair cache and solver start as in a fresh process and a
  /// scene loaded again plays exactly as it did the first time (instant replays rely on it).
  void FreshenIfEmpty();
  bool steppedSinceFresh = false;
};

}  // namespace rr
