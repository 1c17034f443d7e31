#include "engine/physics/BulletWorld.h"

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>

#include "engine/physics/BodyTags.h"

namespace smk {

namespace {

constexpr int kPerturbationIterations = 3;
constexpr int kPerturbationMinPoints = 3;

// Which pairs of Bullet objects are worth a narrow-phase test: the layers' collision matrix (the
// proxies' group and mask bits), at least one side that moves, and never a rigidbody against its
// own triggers. Queries do not pass through here; they filter by their own layer mask.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0) return false;
        if ((p1->m_collisionFilterGroup & p0->m_collisionFilterMask) == 0) return false;
        const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        const int fa = a->getUserIndex2();
        const int fb = b->getUserIndex2();
        if (((fa | fb) & BodyTags::kDynamic) == 0) {
            // Nothing is pushed: only a trigger that something moving passes through matters.
            if (((fa | fb) & BodyTags::kTrigger) == 0 || ((fa | fb) & BodyTags::kMoves) == 0) return false;
        }
        const int ownerA = a->getUserIndex3();
        return ownerA == 0 || ownerA != b->getUserIndex3();
    }
};

// Bullet's world with a hook between finding contacts and solving them.
class HookedWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    std::function<void()> beforeSolve;

protected:
    void solveConstraints(btContactSolverInfo& info) override {
        if (beforeSolve) beforeSolve();
        btDiscreteDynamicsWorld::solveConstraints(info);
    }
};

}  // namespace

BulletWorld::BulletWorld() {
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    // A fresh contact of a box or hull against a map triangle is one point; a few turned retries
    // give it a whole face of points at once, so it lands flat instead of tipping on one corner.
    // Round shapes keep the plain test, which is exact for them.
    penetration_ = std::make_unique<btGjkEpaPenetrationDepthSolver>();
    auto faceOnTriangle = std::make_unique<btConvexConvexAlgorithm::CreateFunc>(penetration_.get());
    faceOnTriangle->m_numPerturbationIterations = kPerturbationIterations;
    faceOnTriangle->m_minimumPointsPerturbationThreshold = kPerturbationMinPoints;
    faceOnTriangle_ = std::move(faceOnTriangle);
    for (int flat : {BOX_SHAPE_PROXYTYPE, CONVEX_HULL_SHAPE_PROXYTYPE})
        dispatcher_->registerCollisionCreateFunc(flat, TRIANGLE_SHAPE_PROXYTYPE, faceOnTriangle_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    filter_ = std::make_unique<PairFilter>();
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<HookedWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
    // Static objects are kept asleep and their bounds refreshed only when the world moves them.
    world_->setForceUpdateAllAabbs(false);
}

BulletWorld::~BulletWorld() {
    // Objects are owned by their colliders and rigidbodies, which leave the world before this.
    world_.reset();
    solver_.reset();
    broadphase_.reset();
    filter_.reset();
    dispatcher_.reset();
    faceOnTriangle_.reset();
    penetration_.reset();
    config_.reset();
}

void BulletWorld::SetBeforeSolve(std::function<void()> hook) {
    static_cast<HookedWorld&>(*world_).beforeSolve = std::move(hook);
}

void BulletWorld::Step(float dt) {
    // maxSubSteps 0: a single step of exactly dt, no accumulator and no interpolated poses.
    world_->stepSimulation(dt, 0, dt);
}

}  // namespace smk
