/*
 * Routes every proxy to one of two homes: a crowd object goes into crowd_, anything else into the
 * base class's own trees. The user index is read at creation only; from then on the proxy's stage
 * decides which path setAabb and destroyProxy take. Pairs across the divide are added at once,
 * when a proxy is created or its leaf changes, while the base class finds the pairs among its own
 * proxies. Queries run the base class first and then walk crowd_.
 */
#include "platform/physics/CrowdBroadphase.h"

#include "platform/engine/SlabPool.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

namespace rr {

namespace {

// A proxy without a user pointer counts as ordinary; any other pointer must be a btCollisionObject
// for this cast to hold.
bool IsCrowd(const void* userPtr) {
  return userPtr && static_cast<const btCollisionObject*>(userPtr)->getUserIndex3() == CrowdBroadphase::kCrowdObject;
}

bool SameVolume(const btDbvtVolume& a, const btDbvtVolume& b) { return a.Mins() == b.Mins() && a.Maxs() == b.Maxs(); }

// Hands each leaf met to a query's callback.
template <class Callback>
struct LeafTester : btDbvt::ICollide {
  Callback& callback;
  explicit LeafTester(Callback& c) : callback(c) {}
  void Process(const btDbvtNode* leaf) override { callback.process(static_cast<btBroadphaseProxy*>(leaf->data)); }
};

struct PairAdder : btDbvt::ICollide {
  btOverlappingPairCache& cache;
  btDbvtProxy* proxy;
  int added = 0;
  PairAdder(btOverlappingPairCache& c, btDbvtProxy* p) : cache(c), proxy(p) {}
  void Process(const btDbvtNode* leaf) override {
    auto* other = static_cast<btDbvtProxy*>(leaf->data);
    if (other == proxy) return;
    cache.addOverlappingPair(proxy, other);
    ++added;
  }
};

}  // namespace

// Adding a pair the cache already holds changes nothing, so a proxy can be tested again freely.
// The count takes in such repeats and filtered pairs; Bullet's clean-up looks at no fewer pairs
// than m_newpairs while it has that many.
void CrowdBroadphase::PairWith(btDbvtProxy* proxy, const btDbvt& tree, const btDbvtVolume& volume) {
  PairAdder adder(*m_paircache, proxy);
  tree.collideTV(tree.m_root, volume, adder);
  m_newpairs += adder.added;
}

btBroadphaseProxy* CrowdBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                                void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                                btDispatcher* dispatcher) {
  const btDbvtVolume volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
  if (!IsCrowd(userPtr)) {
    auto* proxy = static_cast<btDbvtProxy*>(btDbvtBroadphase::createProxy(
        aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup, collisionFilterMask, dispatcher));
    PairWith(proxy, crowd_, volume);
    return proxy;
  }
  // From a pool of their own, in the order the bodies come: the box every moving body writes each
  // step lies beside the next body's.
  auto* proxy = new (PoolFor<CrowdProxy>().Allocate())
      CrowdProxy(aabbMin, aabbMax, userPtr, collisionFilterGroup, collisionFilterMask);
  proxy->stage = kCrowdStage;
  // Ids come from the base class's counter, since the pair cache keys its pairs by id and both
  // kinds of proxy share that cache.
  proxy->m_uniqueId = ++m_gid;
  proxy->leaf = crowd_.insert(volume, proxy);
  // This copy must follow every change of the leaf's volume, or setAabb would judge against a
  // stale box.
  proxy->leafVolume = volume;
  crowdGroups_ |= collisionFilterGroup;
  PairWith(proxy, m_sets[0], volume);
  PairWith(proxy, m_sets[1], volume);
  return proxy;
}

void CrowdBroadphase::destroyProxy(btBroadphaseProxy* absProxy, btDispatcher* dispatcher) {
  auto* proxy = static_cast<btDbvtProxy*>(absProxy);
  if (proxy->stage != kCrowdStage) {
    btDbvtBroadphase::destroyProxy(absProxy, dispatcher);
    return;
  }
  crowd_.remove(proxy->leaf);
  // One departing body cannot take its group bit along, as others may share it. A bit left over
  // costs a needless walk of the tree, never a missed hit.
  if (crowd_.empty()) crowdGroups_ = 0;
  // The pairs go before the proxy's memory does, because removing them reads the proxy.
  m_paircache->removeOverlappingPairsContainingProxy(proxy, dispatcher);
  PoolFor<CrowdProxy>().Free(proxy);
  m_needcleanup = true;
}

void CrowdBroadphase::setAabb(btBroadphaseProxy* absProxy, const btVector3& aabbMin, const btVector3& aabbMax,
                              btDispatcher* dispatcher) {
  auto* proxy = static_cast<btDbvtProxy*>(absProxy);
  if (proxy->stage != kCrowdStage) {
    // The base class re-tests its own trees only when the leaf had to move; so does this for the crowd.
    const btDbvtNode* leafBefore = proxy->leaf;
    // Copied by value, as the base call can rewrite the leaf in place; the leaf itself may be
    // replaced when a settled proxy returns to the dynamic tree.
    const btDbvtVolume before = proxy->leaf->volume;
    btDbvtBroadphase::setAabb(absProxy, aabbMin, aabbMax, dispatcher);
    if (proxy->leaf != leafBefore || !SameVolume(proxy->leaf->volume, before)) PairWith(proxy, crowd_, proxy->leaf->volume);
    return;
  }
  // The exact box is stored even when the leaf can stay as it is.
  proxy->m_aabbMin = aabbMin;
  proxy->m_aabbMax = aabbMax;
  btDbvtVolume volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
  // As btDbvt::update with a margin does, from the proxy's copy of the leaf's volume.
  auto* crowd = static_cast<CrowdProxy*>(proxy);
  if (crowd->leafVolume.Contain(volume)) return;  // still inside its leaf
  // A box spanning 5.0 to 5.6 on x that has left its leaf gets one from 4.7 to 5.9, good for about
  // 0.3 m more either way. The leaf made at creation has no margin, so leaving that one comes
  // sooner.
  volume.Expand(btVector3(kCrowdLeafMargin, kCrowdLeafMargin, kCrowdLeafMargin));
  crowd_.update(proxy->leaf, volume);
  crowd->leafVolume = volume;
  // Lets the next clean-up drop pairs whose leaves have parted; PairWith only ever adds.
  m_needcleanup = true;
  PairWith(proxy, m_sets[0], proxy->leaf->volume);
  PairWith(proxy, m_sets[1], proxy->leaf->volume);
}

void CrowdBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                              const btVector3& aabbMin, const btVector3& aabbMax) {
  btDbvtBroadphase::rayTest(rayFrom, rayTo, rayCallback, aabbMin, aabbMax);
  // Only saves the walk: which objects a ray accepts is still up to the callback. With the initial
  // all-ones groups, any crowd with a group bit is walked.
  if ((rayGroups_ & crowdGroups_) == 0) return;
  LeafTester<btBroadphaseRayCallback> tester(rayCallback);
  crowd_.rayTestInternal(crowd_.m_root, rayFrom, rayTo, rayCallback.m_rayDirectionInverse, rayCallback.m_signs,
                         rayCallback.m_lambda_max, aabbMin, aabbMax, rayStack_, tester);
}

void CrowdBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) {
  btDbvtBroadphase::aabbTest(aabbMin, aabbMax, callback);
  LeafTester<btBroadphaseAabbCallback> tester(callback);
  crowd_.collideTV(crowd_.m_root, btDbvtVolume::FromMM(aabbMin, aabbMax), tester);
}

void CrowdBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
  btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
  // Re-inserts one leaf per call to keep the tree balanced as bodies move. Volumes stay the same,
  // so the proxies' copies still match.
  crowd_.optimizeIncremental(1);
}

void CrowdBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
  btDbvtBroadphase::getBroadphaseAabb(aabbMin, aabbMax);
  if (crowd_.empty()) return;
  // With both its trees empty the base class reports a point at the origin. Merging that would
  // stretch a crowd at x 50 to 60 into a box from 0 to 60.
  if (m_sets[0].empty() && m_sets[1].empty()) {
    aabbMin = crowd_.m_root->volume.Mins();
    aabbMax = crowd_.m_root->volume.Maxs();
    return;
  }
  aabbMin.setMin(crowd_.m_root->volume.Mins());
  aabbMax.setMax(crowd_.m_root->volume.Maxs());
}

void CrowdBroadphase::resetPool(btDispatcher* dispatcher) {
  // The base class starts its ids again when its trees are empty; crowd proxies keep theirs.
  if (crowd_.empty()) btDbvtBroadphase::resetPool(dispatcher);
}

}  // namespace rr
