/*
 * Builds the Bullet side of colliders and rigidbodies and takes it apart again. A solid collider
 * with an owner is only listed on that rigidbody and becomes a compound child at the next rebuild,
 * while a static collider or a trigger gets its own collision object at once. State lives in the
 * bindings of the collider and the rigidbody: owner, child index, cached shape and the dirty
 * flags. A body must have an up-to-date compound before it enters the world, so adding it rebuilds
 * a dirty one first.
 */
#include "engine/physics/BodyBuilder.h"

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/BodyTags.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsConvert.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"

namespace smk {

namespace {
// Flat or empty parts still count a little toward the centre of mass.
constexpr float kMinPartVolume = 1e-9f;

Vector3 Abs(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

int GroupOf(int layer) { return static_cast<int>(LayerMask::FromLayer(layer).value()); }
}  // namespace

BodyBuilder::BodyBuilder(BulletWorld& bullet, const PhysicsLayers& layers)
    : bullet_(bullet), layers_(layers), empty_(std::make_unique<btEmptyShape>()) {}

BodyBuilder::~BodyBuilder() = default;

BodyBuilder::Placement BodyBuilder::WorldPlacement(const Collider& c) {
    const Transform& t = c.transform();
    return {{t.TransformPoint(c.shapeCenter()), t.rotation()}, Abs(t.lossyScale())};
}

BodyBuilder::Placement BodyBuilder::BodyPlacement(const Collider& c, const Rigidbody& rb) {
    // Walk up from the collider to the rigidbody's object composing local transforms, so the result
    // does not depend on rounding in the world poses.
    Vector3 pos = c.shapeCenter();
    Quaternion rot = Quaternion::identity;
    Vector3 scale = Vector3::one;
    const GameObject* top = &rb.gameObject();
    for (const GameObject* g = &c.gameObject(); g && g != top; g = g->parent()) {
        const Transform& t = g->transform();
        pos = t.localPosition() + t.localRotation() * Vector3::Scale(t.localScale(), pos);
        rot = t.localRotation() * rot;
        scale = Vector3::Scale(t.localScale(), scale);
    }
    // The body's own scale goes on last and its rotation is left out. With no rotations, a centre
    // at x = 1 on a child at x = 2 with scale 3, under a body scaled by 2, gives (2 + 3 x 1) x 2 =
    // 10 and a scale of 6.
    const Vector3 topScale = top->transform().lossyScale();
    return {{Vector3::Scale(topScale, pos), rot}, Abs(Vector3::Scale(topScale, scale))};
}

// Detaching first keeps a collider from being listed under two owners. A trigger with an owner
// goes to its followers instead of the compound, so it never adds to the body's mass or contacts.
void BodyBuilder::Rehome(Collider& c, Rigidbody* owner) {
    Detach(c);
    auto& b = c.binding();
    b.homeDirty = false;
    b.owner = owner;
    if (owner && !c.isTrigger()) {
        owner->binding().colliders.push_back(&c);
        owner->binding().compoundDirty = true;
        return;
    }
    if (owner) owner->binding().followers.push_back(&c);
    BuildStandalone(c);
}

void BodyBuilder::Detach(Collider& c) {
    auto& b = c.binding();
    if (b.object) {
        // Waking comes before removal, because Bullet drops the object's contact manifolds with it
        // and they are what tells who rested on it.
        WakeTouching(*b.object);
        bullet_.world().removeCollisionObject(b.object.get());
        b.object.reset();
    }
    // The slot in `children` is nulled, not erased, so that positions still match Bullet's child
    // indices: after B leaves {A, B, C}, index 2 must still lead to C.
    if (Rigidbody* owner = b.owner) {
        auto& ob = owner->binding();
        std::erase(ob.colliders, &c);
        std::erase(ob.followers, &c);
        // The compound keeps the child until it is rebuilt; contacts on it lead nowhere meanwhile.
        std::replace(ob.children.begin(), ob.children.end(), &c, static_cast<Collider*>(nullptr));
        ob.compoundDirty = true;
    }
    b.owner = nullptr;
    b.childIndex = -1;
}

void BodyBuilder::BuildStandalone(Collider& c) {
    auto& b = c.binding();
    // The old object points at the cached shape without owning it, so it has to leave the world
    // before the shape is replaced below.
    if (b.object) {
        WakeTouching(*b.object);
        bullet_.world().removeCollisionObject(b.object.get());
        b.object.reset();
    }
    const Placement pl = WorldPlacement(c);
    // A shape is built for one scale, so a collider that merely moved reuses it.
    if (b.shapeDirty || !b.shape.shape || !(pl.scale == b.builtScale)) {
        b.shape = c.BuildShape(pl.scale, false);
        b.builtScale = pl.scale;
        b.shapeDirty = false;
    }
    b.placed = pl.pose;
    // A collider that yields no shape ends here with its placement stored and no Bullet object.
    if (!b.shape.shape) return;

    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(b.shape.shape);
    obj->setWorldTransform(ToBt(pl.pose));
    int flags = b.owner ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    int tags = b.owner ? BodyTags::kMoves : 0;
    if (c.isTrigger()) {
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        tags |= BodyTags::kTrigger;
    }
    obj->setCollisionFlags(flags);
    // Static objects sleep, so Bullet skips their bounds until the world moves them.
    obj->forceActivationState(b.owner ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    obj->setUserPointer(&c);
    obj->setUserIndex(BodyTags::kColliderKind);
    obj->setUserIndex2(tags);
    obj->setUserIndex3(b.owner ? static_cast<int>(b.owner->binding().id) : 0);
    b.layer = c.gameObject().layer();
    const int layer = b.layer;
    bullet_.world().addCollisionObject(obj.get(), GroupOf(layer), static_cast<int>(layers_.CollisionMask(layer).value()));
    b.object = std::move(obj);
}

namespace {

struct Part {
    Collider* collider;
    btTransform local;
};

// Builds the shapes of a rigidbody's colliders where needed, places them in the body's frame and
// returns their size-weighted middle, the automatic centre of mass.
Vector3 GatherParts(Rigidbody& rb, std::vector<Part>& parts) {
    Vector3 weighted = Vector3::zero;
    float volume = 0.0f;
    for (Collider* c : rb.binding().colliders) {
        auto& cb = c->binding();
        const BodyBuilder::Placement pl = BodyBuilder::BodyPlacement(*c, rb);
        if (cb.shapeDirty || !cb.shape.shape || !(pl.scale == cb.builtScale)) {
            cb.shape = c->BuildShape(pl.scale, true);
            cb.builtScale = pl.scale;
            cb.shapeDirty = false;
        }
        cb.placed = pl.pose;
        // Stays -1 for a collider without a shape; the others get their index when the compound is
        // filled.
        cb.childIndex = -1;
        if (!cb.shape.shape) continue;
        parts.push_back({c, ToBt(pl.pose)});
        btVector3 lo;
        btVector3 hi;
        cb.shape.shape->getAabb(parts.back().local, lo, hi);
        const btVector3 size = hi - lo;
        // The weight is the volume of the part's bounding box in the body's frame, not of the
        // shape itself, so a turned box counts for more. Weights 1 at x = 0 and 3 at x = 4 put the
        // centre at x = 3.
        const float v = std::max(size.x() * size.y() * size.z(), kMinPartVolume);
        weighted += FromBt((lo + hi) * 0.5f) * v;
        volume += v;
    }
    return volume > 0.0f ? weighted / volume : Vector3::zero;
}

}  // namespace

void BodyBuilder::RebuildCompound(Rigidbody& rb) {
    auto& rbb = rb.binding();
    // The compound is emptied before the parts are gathered, since gathering can replace shapes
    // that its children still point at.
    btCompoundShape& compound = rb.compound();
    while (compound.getNumChildShapes() > 0) compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
    rbb.children.clear();

    std::vector<Part> parts;
    const Vector3 autoCom = GatherParts(rb, parts);
    const Vector3 com = rb.autoCenterOfMass() ? autoCom : rb.centerOfMass();
    for (Part& p : parts) {
        // Bullet turns a body about its origin, so the children are shifted to put the centre of
        // mass there. With the centre at y = 0.5, a part at y = 2 ends up at y = 1.5.
        p.local.setOrigin(p.local.getOrigin() - ToBt(com));
        // Taken before the child is added, so the count is the index it is about to get;
        // `children` grows in the same order.
        p.collider->binding().childIndex = compound.getNumChildShapes();
        compound.addChildShape(p.local, p.collider->binding().shape.shape);
        rbb.children.push_back(p.collider);
    }

    btVector3 inertiaPerKg(1.0f, 1.0f, 1.0f);
    Vector3 half = Vector3::zero;
    if (parts.empty()) {
        rb.body().setCollisionShape(empty_.get());
    } else {
        rb.body().setCollisionShape(&compound);
        // Worked out for a mass of 1, which makes it inertia per kilogram.
        compound.calculateLocalInertia(1.0f, inertiaPerKg);
        btVector3 lo;
        btVector3 hi;
        compound.getAabb(btTransform::getIdentity(), lo, hi);
        half = FromBt((hi - lo) * 0.5f);
    }
    rb.ApplyMassProperties(com, FromBt(inertiaPerKg), half);
    const Pose objectPose{rb.transform().position(), rb.transform().rotation()};
    // The centre of mass may have moved within the object, so the body is placed afresh from the
    // object's pose.
    rb.PlaceBody(objectPose, true);
    rbb.lastPose = objectPose;
    rbb.hasLastPose = true;
    rbb.compoundDirty = false;
    // Bounds are not refreshed for sleeping bodies, so it is done here. Cleaning the pairs drops
    // cached collision algorithms that were made for the old children.
    if (rbb.inWorld) {
        bullet_.world().updateSingleAabb(&rb.body());
        if (btBroadphaseProxy* proxy = rb.body().getBroadphaseHandle())
            bullet_.broadphase().getOverlappingPairCache()->cleanProxyFromPairs(proxy, &bullet_.dispatcher());
    }
}

void BodyBuilder::AddBody(Rigidbody& rb) {
    auto& b = rb.binding();
    if (b.inWorld) return;
    if (b.compoundDirty) RebuildCompound(rb);
    // The id and tags must be set before the body enters the world, because the pair filter reads
    // them as pairs are formed.
    rb.body().setUserIndex3(static_cast<int>(b.id));
    RefreshBodyTags(rb);
    b.layer = rb.gameObject().layer();
    bullet_.world().addRigidBody(&rb.body(), GroupOf(b.layer), static_cast<int>(layers_.CollisionMask(b.layer).value()));
    b.inWorld = true;
    b.filterDirty = false;
    // Comes after the add, as Bullet's addRigidBody can overwrite the body's gravity with the
    // world's.
    rb.RefreshGravity();
}

// The compound is kept, so adding the body again rebuilds it only if it became dirty meanwhile.
void BodyBuilder::RemoveBody(Rigidbody& rb) {
    auto& b = rb.binding();
    if (!b.inWorld) return;
    bullet_.world().removeRigidBody(&rb.body());
    b.inWorld = false;
}

bool BodyBuilder::RefreshBodyTags(Rigidbody& rb) {
    const int tags = BodyTags::kMoves | (rb.isKinematic() ? 0 : BodyTags::kDynamic);
    if (rb.body().getUserIndex2() == tags) return false;
    rb.body().setUserIndex2(tags);
    return true;
}

// Changes only the proxy: the binding's `layer` and `filterDirty` are left to the caller. An
// object outside the world has no proxy and is skipped.
void BodyBuilder::RefreshFilter(btCollisionObject& object, int layer) {
    btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    if (!proxy) return;
    proxy->m_collisionFilterGroup = GroupOf(layer);
    proxy->m_collisionFilterMask = static_cast<int>(layers_.CollisionMask(layer).value());
    // A new proxy is tested against everything again, so pairs the old filter refused appear.
    bullet_.world().refreshBroadphaseProxy(&object);
}

// Scans every manifold in the world, so the cost grows with all contacts and not just this
// object's. Without it, a sleeping body would stay hanging where its support used to be.
void BodyBuilder::WakeTouching(const btCollisionObject& object) {
    btCollisionDispatcher& d = bullet_.dispatcher();
    for (int i = 0; i < d.getNumManifolds(); ++i) {
        btPersistentManifold* m = d.getManifoldByIndexInternal(i);
        const btCollisionObject* other = nullptr;
        if (m->getBody0() == &object) other = m->getBody1();
        if (m->getBody1() == &object) other = m->getBody0();
        if (other && !other->isStaticOrKinematicObject()) const_cast<btCollisionObject*>(other)->activate(true);
    }
}

}  // namespace smk
