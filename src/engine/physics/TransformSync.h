#pragma once
// Keeps objects and Bullet bodies in step. Before a step it takes in what game code did to the
// objects (moved transforms, move targets, changed layers) and the bodies' drag; after it, it writes
// the bodies' poses back to their objects.
#include <vector>

namespace smk {

class BodyBuilder;
class BulletWorld;
class Collider;
class Rigidbody;

class TransformSync {
public:
    TransformSync(BulletWorld& bullet, BodyBuilder& builder) : bullet_(bullet), builder_(builder) {}

    // Returns true when a collider needs its shape or compound rebuilt before the step.
    bool Push(const std::vector<Rigidbody*>& bodies, const std::vector<Collider*>& colliders);
    // Notes the velocities before the step (for contacts) and applies drag over dt.
    void PrepareStep(const std::vector<Rigidbody*>& bodies, float dt);
    void WriteBack(const std::vector<Rigidbody*>& bodies);

private:
    bool PushBody(Rigidbody& rb);
    bool PushStandalone(Collider& c);

    BulletWorld& bullet_;
    BodyBuilder& builder_;
};

}  // namespace smk
