/*
 * Casts rays and spheres into the Bullet world and tests spheres for overlap, reporting colliders
 * instead of Bullet objects. Each query fills a callback with its mask and trigger choice and
 * hands it to Bullet. Bullet first asks needsCollision, where PassesBroadphase can reject a whole
 * object, then passes hits to addSingleResult, which looks up the collider and asks Accepts again.
 * For casts the value returned there sets how far Bullet goes on, which separates the nearest hit
 * from all hits. Lists are sorted before they are returned.
 */
#include "engine/physics/PhysicsQueries.h"

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/BodyTags.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsConvert.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace smk {

namespace {

// A rigidbody's Bullet object holds colliders of several layers: it passes when any of them would,
// and the child actually hit is judged again then. Wheel rays masked to the ground so skip the
// car's own body before any shape test.
bool PassesBroadphase(const PhysicsQueries& q, const btBroadphaseProxy* proxy, LayerMask mask,
                      QueryTriggerInteraction triggers) {
    const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (obj->getUserIndex() == BodyTags::kRigidbodyKind) {
        // Empty slots are skipped. One accepted child is enough to send the whole body on to the
        // shape tests.
        for (const Collider* child : BodyTags::RigidbodyOf(obj)->binding().children)
            if (child && q.Accepts(*child, mask, triggers)) return true;
        return false;
    }
    // No shape has been hit at this stage, so there is no child index to give.
    const Collider* c = BodyTags::ColliderOf(obj, -1);
    return c && q.Accepts(*c, mask, triggers);
}

// Bullet uses the same field for the child of a compound and the triangle of a mesh. A plain shape
// carries no shape info, which gives -1.
int ChildIndexOf(const btCollisionWorld::LocalRayResult& r) {
    return r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
}

// Turns Bullet's fraction of the cast into a distance: 0.25 of a 40 m ray is 10 m. dir must have
// unit length and length must be the one the cast used, or distance and point come out wrong.
RaycastHit MakeHit(Collider& c, const btVector3& normal, float fraction, float length, const Vector3& origin,
                   const Vector3& dir, int triangle) {
    RaycastHit h;
    h.distance = fraction * length;
    h.point = origin + dir * h.distance;
    h.normal = FromBt(normal).Normalized();
    h.collider = &c;
    h.rigidbody = c.binding().owner;
    // On a rigidbody the reported index can name a child of the compound, so it must not be passed
    // on as a triangle.
    h.triangleIndex = (c.binding().owner || !c.binding().object) ? -1 : triangle;
    return h;
}

// Common part of both ray callbacks. queries must be set before the cast, because needsCollision
// and Resolve dereference it. Overriding needsCollision replaces Bullet's own test of filter bits.
struct RayQuery : btCollisionWorld::RayResultCallback {
    const PhysicsQueries* queries = nullptr;
    LayerMask mask;
    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return PassesBroadphase(*queries, proxy, mask, triggers);
    }
    // Judges the collider that was really hit, since one accepted child lets its whole body
    // through the broadphase. Null means the hit does not count.
    Collider* Resolve(const btCollisionWorld::LocalRayResult& r) const {
        Collider* c = BodyTags::ColliderOf(r.m_collisionObject, ChildIndexOf(r));
        return (c && queries->Accepts(*c, mask, triggers)) ? c : nullptr;
    }
};

// The nearest accepted hit.
struct NearestRay : RayQuery {
    Collider* hit = nullptr;
    btVector3 normal;
    int triangle = -1;

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        Collider* c = Resolve(r);
        // Returning the old fraction leaves the ray at its present length, so a refused collider
        // does not hide an accepted one behind it.
        if (!c || r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        hit = c;
        triangle = ChildIndexOf(r);
        // A normal given in the object's own space is turned by the rotation alone, as a direction
        // has no position.
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Cuts the ray short at this hit: after a hit at 0.4, Bullet need not look at anything
        // beyond 0.4.
        return r.m_hitFraction;
    }
};

// The nearest hit of every accepted collider.
struct EveryRay : RayQuery {
    struct Entry {
        Collider* collider;
        btVector3 normal;
        float fraction;
        int triangle;
    };
    std::vector<Entry> entries;

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        Collider* c = Resolve(r);
        if (!c) return m_closestHitFraction;
        m_collisionObject = r.m_collisionObject;
        const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                               : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // One collider can be reported several times, for instance for each triangle the ray
        // crosses. Hits at 0.7, 0.3 and 0.5 leave a single entry at 0.3.
        auto it = std::find_if(entries.begin(), entries.end(), [c](const Entry& e) { return e.collider == c; });
        if (it == entries.end()) {
            entries.push_back({c, n, r.m_hitFraction, ChildIndexOf(r)});
        } else if (r.m_hitFraction < it->fraction) {
            *it = {c, n, r.m_hitFraction, ChildIndexOf(r)};
        }
        return m_closestHitFraction;  // keep going to the end of the ray
    }
};

// Gathers the accepted colliders that touch the probe, each once, however many contact points
// Bullet reports for it.
struct SphereQuery : btCollisionWorld::ContactResultCallback {
    const PhysicsQueries* queries = nullptr;
    const btCollisionObject* probe = nullptr;
    LayerMask mask;
    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal;
    std::vector<Collider*> found;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return PassesBroadphase(*queries, proxy, mask, triggers);
    }
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // The probe can arrive as either object of the pair, so the other object and its child
        // index have to be taken from the same side.
        const bool firstIsProbe = w0->getCollisionObject() == probe;
        const btCollisionObject* other = firstIsProbe ? w1->getCollisionObject() : w0->getCollisionObject();
        Collider* c = BodyTags::ColliderOf(other, firstIsProbe ? index1 : index0);
        if (c && queries->Accepts(*c, mask, triggers) && std::find(found.begin(), found.end(), c) == found.end())
            found.push_back(c);
        return 0.0f;
    }
};

// The first touch of every accepted collider along a swept sphere.
struct EverySweep : btCollisionWorld::ConvexResultCallback {
    struct Entry {
        Collider* collider;
        btVector3 point;
        btVector3 normal;
        float fraction;
        int triangle;
    };
    const PhysicsQueries* queries = nullptr;
    LayerMask mask;
    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal;
    std::vector<Entry> entries;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return PassesBroadphase(*queries, proxy, mask, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = BodyTags::ColliderOf(r.m_hitCollisionObject, child);
        if (!c || !queries->Accepts(*c, mask, triggers)) return m_closestHitFraction;
        const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                               : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        auto it = std::find_if(entries.begin(), entries.end(), [c](const Entry& e) { return e.collider == c; });
        if (it == entries.end()) {
            entries.push_back({c, r.m_hitPointLocal, n, r.m_hitFraction, child});
        } else if (r.m_hitFraction < it->fraction) {
            *it = {c, r.m_hitPointLocal, n, r.m_hitFraction, child};
        }
        return m_closestHitFraction;  // keep sweeping to the end
    }
};

// A zero direction cannot be normalized, and a distance that is zero, negative or NaN leaves
// nothing to cast. Infinity passes here and is capped by the callers.
bool ValidRay(const Vector3& dir, float maxDistance) { return dir != Vector3::zero && maxDistance > 0.0f; }

}  // namespace

// The collider's own layer decides first. Solid colliders then pass whatever the trigger choice
// is; for triggers, UseGlobal defers to the settings and any other choice but Collide refuses.
bool PhysicsQueries::Accepts(const Collider& c, LayerMask mask, QueryTriggerInteraction triggers) const {
    if (!mask.Contains(c.gameObject().layer())) return false;
    if (!c.isTrigger()) return true;
    if (triggers == QueryTriggerInteraction::UseGlobal) return settings_.queriesHitTriggers;
    return triggers == QueryTriggerInteraction::Collide;
}

// The GJK flag selects Bullet's GJK cast for convex shapes, while the back-face filter concerns
// triangles only. The settings are read for each cast, so a change applies from the next ray on.
unsigned PhysicsQueries::RayFlags() const {
    unsigned flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    if (!settings_.queriesHitBackfaces) flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
    return flags;
}

std::optional<RaycastHit> PhysicsQueries::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                  LayerMask mask, QueryTriggerInteraction triggers) const {
    if (!ValidRay(direction, maxDistance)) return std::nullopt;
    const Vector3 dir = direction.Normalized();
    // The cap keeps the end point finite: an infinite length times a zero component of dir would
    // be NaN. MakeHit needs this capped length too, because the fraction refers to it.
    const float length = std::min(maxDistance, PhysicsWorld::kMaxQueryDistance);
    NearestRay cb;
    cb.queries = this;
    cb.mask = mask;
    cb.triggers = triggers;
    cb.m_flags = RayFlags();
    bullet_.world().rayTest(ToBt(origin), ToBt(origin + dir * length), cb);
    if (!cb.hit) return std::nullopt;
    return MakeHit(*cb.hit, cb.normal, cb.m_closestHitFraction, length, origin, dir, cb.triangle);
}

std::vector<RaycastHit> PhysicsQueries::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                   LayerMask mask, QueryTriggerInteraction triggers) const {
    std::vector<RaycastHit> hits;
    if (!ValidRay(direction, maxDistance)) return hits;
    const Vector3 dir = direction.Normalized();
    const float length = std::min(maxDistance, PhysicsWorld::kMaxQueryDistance);
    EveryRay cb;
    cb.queries = this;
    cb.mask = mask;
    cb.triggers = triggers;
    cb.m_flags = RayFlags();
    bullet_.world().rayTest(ToBt(origin), ToBt(origin + dir * length), cb);
    // Bullet reports hits in the order it walks its tree, not by distance. Colliders at the same
    // fraction are ordered by id, so ties do not depend on that walk.
    std::sort(cb.entries.begin(), cb.entries.end(), [](const EveryRay::Entry& x, const EveryRay::Entry& y) {
        if (x.fraction != y.fraction) return x.fraction < y.fraction;
        return x.collider->binding().id < y.collider->binding().id;
    });
    hits.reserve(cb.entries.size());
    for (const auto& e : cb.entries) hits.push_back(MakeHit(*e.collider, e.normal, e.fraction, length, origin, dir, e.triangle));
    return hits;
}

std::vector<RaycastHit> PhysicsQueries::SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                                      float maxDistance, LayerMask mask,
                                                      QueryTriggerInteraction triggers) const {
    constexpr float kMinRadius = 1e-4f;
    std::vector<RaycastHit> hits;
    if (!ValidRay(direction, maxDistance)) return hits;
    const Vector3 dir = direction.Normalized();
    const float length = std::min(maxDistance, PhysicsWorld::kMaxQueryDistance);
    // A radius of zero or less is raised to the minimum, so the sphere keeps some extent.
    btSphereShape sphere(std::max(radius, kMinRadius));
    const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    const btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * length));
    EverySweep cb;
    cb.queries = this;
    cb.mask = mask;
    cb.triggers = triggers;
    bullet_.world().convexSweepTest(&sphere, from, to, cb);
    std::sort(cb.entries.begin(), cb.entries.end(), [](const EverySweep::Entry& x, const EverySweep::Entry& y) {
        if (x.fraction != y.fraction) return x.fraction < y.fraction;
        return x.collider->binding().id < y.collider->binding().id;
    });
    hits.reserve(cb.entries.size());
    for (const auto& e : cb.entries) {
        RaycastHit h = MakeHit(*e.collider, e.normal, e.fraction, length, origin, dir, e.triangle);
        // MakeHit's point lies on the path of the sphere's centre. A sphere of radius 1 dropped on
        // ground at height 0 would get a point near height 1, so Bullet's contact point takes its
        // place.
        h.point = FromBt(e.point);
        // With a sweep along (0, -1, 0), a normal of (0, -1, 0) gives a dot product of 1 and is
        // turned into (0, 1, 0).
        if (Vector3::Dot(h.normal, dir) > 0.0f) h.normal = h.normal * -1.0f;  // facing the sweep
        hits.push_back(h);
    }
    return hits;
}

std::vector<Collider*> PhysicsQueries::OverlapSphere(const Vector3& center, float radius, LayerMask mask,
                                                     QueryTriggerInteraction triggers) const {
    constexpr float kMinRadius = 1e-4f;
    btSphereShape sphere(std::max(radius, kMinRadius));
    // The probe is never added to the world. contactTest compares it with the world's objects
    // during this one call, so probe and sphere can live on the stack.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    SphereQuery cb;
    cb.queries = this;
    cb.probe = &probe;
    cb.mask = mask;
    cb.triggers = triggers;
    bullet_.world().contactTest(&probe, cb);
    // The order follows the ids and says nothing about distance from the centre.
    std::sort(cb.found.begin(), cb.found.end(),
              [](const Collider* x, const Collider* y) { return x->binding().id < y->binding().id; });
    return cb.found;
}

}  // namespace smk
