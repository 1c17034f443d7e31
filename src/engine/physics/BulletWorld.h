#pragma once
// The Bullet objects behind one physics world: collision configuration, dispatcher, broadphase,
// solver and the dynamics world, set up for one deterministic single-threaded step per fixed step.
#include <functional>
#include <memory>

class btBroadphaseInterface;
class btConvexPenetrationDepthSolver;
struct btCollisionAlgorithmCreateFunc;
class btCollisionDispatcher;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btSequentialImpulseConstraintSolver;
struct btOverlapFilterCallback;

namespace smk {

class BulletWorld {
public:
    BulletWorld();
    ~BulletWorld();
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    btDiscreteDynamicsWorld& world() { return *world_; }
    const btDiscreteDynamicsWorld& world() const { return *world_; }
    btCollisionDispatcher& dispatcher() { return *dispatcher_; }
    btBroadphaseInterface& broadphase() { return *broadphase_; }

    // Runs inside each step after the contacts are found and before the solver uses them; the world
    // sets the contacts' friction and bounce from the colliders' materials here.
    void SetBeforeSolve(std::function<void()> hook);
    // One step of exactly `dt` seconds, with no sub-steps and no interpolation.
    void Step(float dt);

private:
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btConvexPenetrationDepthSolver> penetration_;
    std::unique_ptr<btCollisionAlgorithmCreateFunc> faceOnTriangle_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
};

}  // namespace smk
