/*
 * Carries poses and layers between game objects and Bullet bodies around a physics step. Push
 * brings game-side changes in and reports whether shapes are out of date, PrepareStep records and
 * damps velocities, and WriteBack copies the resulting poses out, so they belong in that order
 * with the step before WriteBack. The passes share state in each binding: lastPose lets Push tell
 * a move by game code from one made by WriteBack, and movedThisStep, raised before the step, tells
 * WriteBack which bodies to copy.
 */
#include "engine/physics/TransformSync.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.h"
#include "engine/physics/BodyBuilder.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsConvert.h"
#include "engine/physics/Rigidbody.h"

namespace smk {

bool TransformSync::Push(const std::vector<Rigidbody*>& bodies, const std::vector<Collider*>& colliders) {
    bool rebuild = false;
    // The call stands left of the || so that it runs for each body even once rebuild is true. With
    // the operands swapped, short-circuiting would skip the pose and layer updates of the bodies
    // that follow.
    for (Rigidbody* rb : bodies)
        if (rb->binding().inWorld) rebuild = PushBody(*rb) || rebuild;
    for (Collider* c : colliders)
        if (c->binding().object) rebuild = PushStandalone(*c) || rebuild;
    return rebuild;
}

bool TransformSync::PushBody(Rigidbody& rb) {
    auto& b = rb.binding();
    const int layer = rb.gameObject().layer();
    if (b.filterDirty || layer != b.layer) {
        // Switching kinematic on and off between two steps changes nothing Bullet needs to know,
        // and keeps the body's contacts.
        const bool tagsChanged = builder_.RefreshBodyTags(rb);
        // A new layer needs a new filter even if the tags stayed the same; a dirty flag whose tags
        // turn out unchanged does not.
        if (tagsChanged || layer != b.layer) builder_.RefreshFilter(rb.body(), layer);
        b.layer = layer;
        b.filterDirty = false;
    }
    const Transform& t = rb.transform();
    const Pose now{t.position(), t.rotation()};
    // A pending move target takes precedence over a changed transform. lastPose is left alone
    // here, because WriteBack sets it after the step.
    if (b.moveTargetSet && rb.isKinematic()) {
        // Moving (not teleporting) lets Bullet give the body the velocity of the move.
        rb.PlaceBody(b.moveTarget, false);
        b.moveTargetSet = false;
        // WriteBack passes over kinematic bodies without this flag, so the object would otherwise
        // stay behind its body.
        b.movedThisStep = true;
    } else if (!b.hasLastPose || !(now == b.lastPose)) {
        rb.PlaceBody(now, true);
        b.lastPose = now;
        b.hasLastPose = true;
        rb.WakeUp();
    }
    bool rebuild = b.compoundDirty;
    for (Collider* c : b.colliders) {
        const auto pl = BodyBuilder::BodyPlacement(*c, rb);
        const auto& cb = c->binding();
        // Comparing with the values of the last build catches a child object that was moved or
        // rescaled without anyone setting a dirty flag.
        if (cb.shapeDirty || !(pl.pose == cb.placed) || !(pl.scale == cb.builtScale)) {
            b.compoundDirty = true;
            rebuild = true;
        }
    }
    return rebuild;
}

bool TransformSync::PushStandalone(Collider& c) {
    auto& b = c.binding();
    const auto pl = BodyBuilder::WorldPlacement(c);
    // A new scale needs a new shape, while a new pose is only a move. The early return leaves pose
    // and layer untouched.
    if (b.shapeDirty || !(pl.scale == b.builtScale)) {
        b.shapeDirty = true;
        return true;
    }
    btCollisionObject& obj = *b.object;
    if (!(pl.pose == b.placed)) {
        b.placed = pl.pose;
        obj.setWorldTransform(ToBt(pl.pose));
        // The broadphase keeps its own box for the object, so without this pairs and queries would
        // still find it at the old place.
        bullet_.world().updateSingleAabb(&obj);
        // Bodies resting on (or sleeping in) a static collider that game code moves must notice it.
        if (!b.owner) builder_.WakeTouching(obj);
    }
    const int layer = c.gameObject().layer();
    if (layer != b.layer) {
        b.layer = layer;
        builder_.RefreshFilter(obj, layer);
    }
    return false;
}

void TransformSync::PrepareStep(const std::vector<Rigidbody*>& bodies, float dt) {
    for (Rigidbody* rb : bodies) {
        auto& b = rb->binding();
        if (!b.inWorld) continue;
        btRigidBody& body = rb->body();
        // Taken before the drag below and before the early continue, so kinematic and sleeping
        // bodies have current values too.
        b.stepVelocity = FromBt(body.getLinearVelocity());
        b.stepAngularVelocity = FromBt(body.getAngularVelocity());
        b.stepCenterOfMass = FromBt(body.getCenterOfMassPosition());
        if (rb->isKinematic() || !body.isActive()) continue;
        // A body that falls asleep during the step is no longer active in WriteBack; the flag
        // still gets its final pose written.
        b.movedThisStep = true;
        // Dividing by 1 + dt * drag can't turn the velocity round, however long the step: drag 2
        // at dt 0.02 gives a factor of 1 / 1.04, about 0.96.
        body.setLinearVelocity(body.getLinearVelocity() * (1.0f / (1.0f + dt * rb->drag())));
        btVector3 w = body.getAngularVelocity() * (1.0f / (1.0f + dt * rb->angularDrag()));
        const float limit = rb->maxAngularVelocity();
        const float speed = w.length();
        // Scaling the whole vector keeps the spin axis: speed 14 with limit 7 halves each
        // component. The second test keeps zero out of the division.
        if (speed > limit && speed > 0.0f) w *= limit / speed;
        body.setAngularVelocity(w);
    }
}

void TransformSync::WriteBack(const std::vector<Rigidbody*>& bodies) {
    for (Rigidbody* rb : bodies) {
        auto& b = rb->binding();
        if (!b.inWorld) continue;
        const bool awake = !rb->isKinematic() && rb->body().isActive();
        if (!b.movedThisStep && !awake) continue;
        b.movedThisStep = false;
        const Pose pose = rb->ObjectPose();
        Transform& t = rb->transform();
        t.SetPosition(pose.position);
        t.SetRotation(pose.rotation);
        // What the transform holds after the write, so a later difference means game code moved it.
        b.lastPose = {t.position(), t.rotation()};
        b.hasLastPose = true;
    }
}

}  // namespace smk
