#pragma once
// Bullet's bounding-volume-tree broadphase with a third tree for crowd bodies (PhysicsWorld.h,
// "Crowds"). Two crowd bodies never need a Bullet pair (the crowd pass keeps them apart), yet in
// one shared tree every step of a dense crowd would walk each body's neighbours only for the pair
// filter to turn them down. Here a crowd body that moves is tested against the other two trees
// only, and anything else that moves is also tested against the crowd tree, so every pair Bullet
// needs is still found. Crowd leaves are a little fatter than the moving body, so a walker
// re-enters its tree every few steps rather than every step. Ray and box queries see all three.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

namespace rr {

/// A btDbvtBroadphase whose crowd objects (user index 3 == kCrowdObject) live in a tree of their own.
class CrowdBroadphase : public btDbvtBroadphase {
 public:
  /// The collision object's user index 3 of a crowd body, set before the object enters the world.
  static constexpr int kCrowdObject = 1;
  /// How much larger than the body a crowd leaf is made when it must move, in metres.
  static constexpr btScalar kCrowdLeafMargin = 0.3f;

  btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                 int collisionFilterGroup, int collisionFilterMask, btDispatcher* dispatcher) override;
  void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
               btDispatcher* dispatcher) override;
  void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
               const btVector3& aabbMin = btVector3(0, 0, 0), const btVector3& aabbMax = btVector3(0, 0, 0)) override;
  void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) override;
  void calculateOverlappingPairs(btDispatcher* dispatcher) override;
  void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
  void resetPool(btDispatcher* dispatcher) override;

  /// The number of crowd objects.
  int CrowdCount() const { return crowd_.m_leaves; }
  /// The filter groups (layer bits) ray tests admit until set again: a ray that admits no crowd
  /// object's group does not walk the crowd tree, where every leaf would be turned down.
  void SetRayGroups(int groups) { rayGroups_ = groups; }
  /// True if a query admitting these filter groups (layer bits) may meet a crowd object.
  bool RayMeetsCrowd(int groups) const { return (groups & crowdGroups_) != 0; }

 private:
  /// The stage of a crowd proxy: in none of the base class's stage lists.
  static constexpr int kCrowdStage = STAGECOUNT + 1;
  /// A crowd proxy keeps its leaf's volume beside its box, so that the test a walker makes every
  /// step (is it still inside its leaf?) reads only the proxy it writes anyway, not the tree.
  struct CrowdProxy : btDbvtProxy {
    using btDbvtProxy::btDbvtProxy;
    btDbvtVolume leafVolume;
  };
  /// Adds the pairs of `proxy` with the leaves of `tree` that meet `volume`.
  void PairWith(btDbvtProxy* proxy, const btDbvt& tree, const btDbvtVolume& volume);

  btDbvt crowd_;
  int crowdGroups_ = 0;  // every crowd object's filter group, or'd (cleared when the tree empties)
  int rayGroups_ = ~0;
  btAlignedObjectArray<const btDbvtNode*> rayStack_;
};

}  // namespace rr
