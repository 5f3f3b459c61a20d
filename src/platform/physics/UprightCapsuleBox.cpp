/*
 * Gives Bullet a closed-form contact for a capsule lined up with a box axis and leaves other poses
 * to the algorithm the configuration supplies. Install registers one create function for both
 * shape orders, and the dispatcher uses it to make a CapsuleBoxAlgorithm for a pair. That
 * algorithm tries UprightCapsuleBoxContact first and creates the general algorithm only once the
 * closed form has declined. The two routes keep their points in separate manifolds, so the route
 * not taken has to be emptied.
 */
#include "platform/physics/UprightCapsuleBox.h"

#include <btBulletCollisionCommon.h>
#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <algorithm>
#include <cmath>

namespace rr {
namespace {

// How far off a box axis the capsule's axis may lean, as 1 - |cos|: about 0.08 degrees, which
// moves a 1 m segment's end by under 1.5 mm.
constexpr btScalar kCapsuleAlongBoxAxis = 1e-6f;

class CapsuleBoxAlgorithm : public btActivatingCollisionAlgorithm {
 public:
  CapsuleBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* a,
            const btCollisionObjectWrapper* b, btCollisionAlgorithmCreateFunc* general)
      : btActivatingCollisionAlgorithm(ci, a, b), general_(general) {}

  ~CapsuleBoxAlgorithm() override {
    if (manifold_) m_dispatcher->releaseManifold(manifold_);
    if (fallback_) {
      // Built by placement new in dispatcher memory, so it is destroyed in place and the block
      // handed back; delete would be wrong here.
      fallback_->~btCollisionAlgorithm();
      m_dispatcher->freeCollisionAlgorithm(fallback_);
    }
  }

  void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                        const btDispatcherInfo& info, btManifoldResult* out) override {
    btVector3 normal, point;
    float distance = 0.0f;
    if (UprightCapsuleBoxContact(*a, *b, normal, point, distance)) {
      // Points the general algorithm kept would be solved twice.
      if (fallback_) {
        scratch_.resize(0);
        fallback_->getAllContactManifolds(scratch_);
        for (int i = 0; i < scratch_.size(); ++i) scratch_[i]->clearManifold();
      }
      if (!manifold_) manifold_ = m_dispatcher->getNewManifold(a->getCollisionObject(), b->getCollisionObject());
      out->setPersistentManifold(manifold_);
      out->addContactPoint(normal, point, distance);
      // Re-measures the cached points under the current poses and drops those that have separated.
      out->refreshContactPoints();
      return;
    }
    // Old closed-form points would otherwise be solved along with the fallback's.
    if (manifold_) manifold_->clearManifold();
    if (!fallback_) {
      btCollisionAlgorithmConstructionInfo ci(m_dispatcher, 0);
      // With no manifold passed in, the general algorithm makes and owns one, apart from
      // manifold_.
      ci.m_manifold = nullptr;
      fallback_ = general_->CreateCollisionAlgorithm(ci, a, b);
    }
    fallback_->processCollision(a, b, info, out);
  }

  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return 1.0f;  // discrete stepping only, as the world runs
  }

  void getAllContactManifolds(btManifoldArray& manifolds) override {
    if (manifold_) manifolds.push_back(manifold_);
    if (fallback_) fallback_->getAllContactManifolds(manifolds);
  }

 private:
  // Borrowed from the collision configuration, so not freed here.
  btCollisionAlgorithmCreateFunc* general_;
  btCollisionAlgorithm* fallback_ = nullptr;
  btPersistentManifold* manifold_ = nullptr;
  // A member so that its storage is reused from step to step.
  btManifoldArray scratch_;
};

struct CapsuleBoxCreateFunc : btCollisionAlgorithmCreateFunc {
  btCollisionAlgorithmCreateFunc* general = nullptr;
  btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                 const btCollisionObjectWrapper* a,
                                                 const btCollisionObjectWrapper* b) override {
    void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CapsuleBoxAlgorithm));
    return new (memory) CapsuleBoxAlgorithm(ci, a, b, general);
  }
};

}  // namespace

// Defined here, where the type that create_ deletes is complete.
UprightCapsuleBox::UprightCapsuleBox() = default;
UprightCapsuleBox::~UprightCapsuleBox() = default;

void UprightCapsuleBox::Install(btCollisionDispatcher& dispatcher, btCollisionConfiguration& config) {
  auto create = std::make_unique<CapsuleBoxCreateFunc>();
  create->general = config.getCollisionAlgorithmCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE);
  dispatcher.registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, create.get());
  dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, create.get());
  // The dispatcher holds only the raw pointer, so create_ must keep the function alive. A further
  // Install destroys the earlier one.
  create_ = std::move(create);
}

// Expects exactly one capsule and one box, as the casts rely on it. The outputs are written only
// when it returns true.
bool UprightCapsuleBoxContact(const btCollisionObjectWrapper& a, const btCollisionObjectWrapper& b,
                              btVector3& normalOnB, btVector3& pointOnB, float& distance) {
  const bool capsuleIsA = a.getCollisionShape()->getShapeType() == CAPSULE_SHAPE_PROXYTYPE;
  const btCollisionObjectWrapper& cw = capsuleIsA ? a : b;
  const btCollisionObjectWrapper& bw = capsuleIsA ? b : a;
  const auto* capsule = static_cast<const btCapsuleShape*>(cw.getCollisionShape());
  const auto* box = static_cast<const btBoxShape*>(bw.getCollisionShape());
  const btTransform& boxPose = bw.getWorldTransform();
  const btTransform& capsulePose = cw.getWorldTransform();

  // The capsule's core segment in the box's space, and the box axis it runs along.
  const btVector3 axis = boxPose.getBasis().transpose() * capsulePose.getBasis().getColumn(capsule->getUpAxis());
  const int k = axis.closestAxis();
  // For unit vectors this component is the cosine of the lean. A lean of 1 degree gives about
  // 0.99985, which is below the limit, so it is declined.
  if (std::abs(axis[k]) < 1.0f - kCapsuleAlongBoxAxis) return false;
  const btVector3 centre = boxPose.invXform(capsulePose.getOrigin());
  const btVector3 half = axis * capsule->getHalfHeight();
  btVector3 low = centre - half, high = centre + half;  // by their k coordinate
  // An upside-down capsule has axis[k] near -1, which puts the computed high end below the low
  // one.
  if (low[k] > high[k]) std::swap(low, high);
  // The margin is left out here because it is taken off the distance and added to the point
  // further down.
  const btVector3 extent = box->getHalfExtentsWithoutMargin();

  // The segment's point nearest the box: an end beyond the box along k, else the middle of the
  // part beside it (all of it is equally near while the axis runs along k).
  btVector3 s;
  if (high[k] < -extent[k]) {
    s = high;
  } else if (low[k] > extent[k]) {
    s = low;
  } else {
    const btScalar from = std::max(low[k], -extent[k]), to = std::min(high[k], extent[k]);
    const btScalar span = high[k] - low[k];
    // With a segment from -0.5 to 1.5 beside a box of extent 1, the shared part is -0.5 to 1, its
    // middle 0.25 and t = 0.75 / 2 = 0.375. A segment of zero length uses t = 0.
    const btScalar t = span > 0.0f ? ((from + to) * 0.5f - low[k]) / span : 0.0f;
    s = low.lerp(high, t);
  }
  const btVector3 q(std::clamp(s.x(), -extent.x(), extent.x()), std::clamp(s.y(), -extent.y(), extent.y()),
                    std::clamp(s.z(), -extent.z(), extent.z()));
  const btVector3 gap = s - q;
  const btScalar length = gap.length();
  // When s lies inside the box, q equals s and the gap is zero, so this also prevents a division
  // by zero.
  if (length < 1e-5f) return false;  // the cores meet: a penetration depth is the general algorithm's to find
  const btVector3 outward = gap / length;  // from the box toward the capsule, box space
  const btVector3 n = boxPose.getBasis() * outward;
  const btScalar boxMargin = box->getMargin();
  // A gap of 0.33 with radius 0.3 and margin 0.04 gives -0.01, an overlap.
  distance = length - capsule->getRadius() - boxMargin;
  if (capsuleIsA) {
    normalOnB = n;
    pointOnB = boxPose * (q + outward * boxMargin);
  } else {
    // Here B is the capsule: n points from box to capsule, so it is flipped to point from B toward
    // A, and the point lies on the capsule's surface.
    normalOnB = -n;
    pointOnB = boxPose * s - n * capsule->getRadius();
  }
  return true;
}

}  // namespace rr
