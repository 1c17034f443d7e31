/*
 * Compares a step's contact manifolds with the pairs remembered from earlier steps to produce
 * enter, stay and exit events. Collect runs three stages in a fixed order: manifolds become
 * samples, samples with the same key are merged, and EmitEvents matches the result with pairs_. A
 * pair without a sample keeps an older lastSeen, which is how its end is noticed. Samples hold raw
 * pointers and are cleared on each Collect, whereas pairs outlive the step and hold Refs.
 */
#include "engine/physics/ContactTracker.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/physics/BodyTags.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsConvert.h"
#include "engine/physics/Rigidbody.h"

namespace smk {

namespace {

bool IsDynamic(const Collider& c) {
    const Rigidbody* rb = c.binding().owner;
    return rb && !rb->isKinematic();
}

// The velocity a collider's body had at a point just before the step; zero for static colliders.
Vector3 StepVelocityAt(const Collider& c, const Vector3& point) {
    const Rigidbody* rb = c.binding().owner;
    if (!rb || !rb->binding().inWorld) return Vector3::zero;
    const auto& b = rb->binding();
    // Adds the spin's share to the linear velocity: turning at (0, 0, 2) with the point 3 along x
    // from the centre of mass adds (0, 6, 0).
    return b.stepVelocity + Vector3::Cross(b.stepAngularVelocity, point - b.stepCenterOfMass);
}

Vector3 StepCentre(const Collider& c) {
    const Rigidbody* rb = c.binding().owner;
    return rb ? rb->binding().stepCenterOfMass : Vector3::zero;
}

ContactEvent::Kind KindFor(bool trigger, int phase) {
    using K = ContactEvent::Kind;
    static constexpr K kCollision[] = {K::CollisionEnter, K::CollisionStay, K::CollisionExit};
    static constexpr K kTrigger[] = {K::TriggerEnter, K::TriggerStay, K::TriggerExit};
    return trigger ? kTrigger[phase] : kCollision[phase];
}

constexpr int kEnter = 0;
constexpr int kStay = 1;
constexpr int kExit = 2;

}  // namespace

void ContactTracker::Collect(btCollisionDispatcher& dispatcher, int64_t step) {
    samples_.clear();
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) SampleManifold(*dispatcher.getManifoldByIndexInternal(i));
    MergeSamples();
    EmitEvents(step);
}

void ContactTracker::SampleManifold(const btPersistentManifold& m) {
    const int n = m.getNumContacts();
    if (n == 0) return;
    const btManifoldPoint& first = m.getContactPoint(0);
    // The first point's indices name the colliders for the whole manifold, so one manifold yields
    // at most one sample.
    Collider* c0 = BodyTags::ColliderOf(m.getBody0(), first.m_index0);
    Collider* c1 = BodyTags::ColliderOf(m.getBody1(), first.m_index1);
    if (!c0 || !c1 || c0 == c1) return;
    const bool trigger = c0->isTrigger() || c1->isTrigger();
    if (!trigger && !IsDynamic(*c0) && !IsDynamic(*c1)) return;  // kinematic against static: no calls

    // Ordering by id gives a pair one key whichever way Bullet lists its bodies. With ids 7 and 3
    // the sides swap, and the normal is negated below so that it still runs from b toward a.
    const bool flip = c1->binding().id < c0->binding().id;
    Sample s;
    s.a = flip ? c1 : c0;
    s.b = flip ? c0 : c1;
    s.key = {s.a->binding().id, s.b->binding().id};
    s.trigger = trigger;
    s.asleep = !m.getBody0()->isActive() && !m.getBody1()->isActive();
    if (s.asleep) {
        samples_.push_back(std::move(s));
        return;
    }
    for (int j = 0; j < n; ++j) {
        const btManifoldPoint& p = m.getContactPoint(j);
        const float d = p.getDistance();
        // A trigger needs the surfaces to meet or overlap, so a gap of 0.005 counts only for
        // solids. For solids a wider gap still counts when the solver applied an impulse.
        const bool touching = trigger ? d <= 0.0f : (d <= kContactOffset || p.getAppliedImpulse() > 0.0f);
        if (!touching) continue;
        // Bullet's normal points from body 1 toward body 0.
        const Vector3 normalOn0 = FromBt(p.m_normalWorldOnB);
        const Vector3 normal = flip ? -normalOn0 : normalOn0;
        const Vector3 at = FromBt((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
        s.points.push_back({at, normal, d});
        s.impulseOnA += normal * p.getAppliedImpulse();
    }
    if (!s.points.empty()) samples_.push_back(std::move(s));
}

void ContactTracker::MergeSamples() {
    std::stable_sort(samples_.begin(), samples_.end(), [](const Sample& x, const Sample& y) { return x.key < y.key; });
    size_t out = 0;
    for (size_t i = 0; i < samples_.size(); ++i) {
        // Sorting put equal keys side by side, so comparing with the last kept sample finds every
        // duplicate. One awake manifold makes the whole pair awake.
        if (out > 0 && samples_[out - 1].key == samples_[i].key) {
            Sample& into = samples_[out - 1];
            into.asleep = into.asleep && samples_[i].asleep;
            into.points.insert(into.points.end(), samples_[i].points.begin(), samples_[i].points.end());
            into.impulseOnA += samples_[i].impulseOnA;
            continue;
        }
        if (out != i) samples_[out] = std::move(samples_[i]);
        ++out;
    }
    samples_.resize(out);
}

void ContactTracker::EmitEvents(int64_t step) {
    events_.clear();
    for (Sample& s : samples_) {
        auto it = pairs_.find(s.key);
        const bool fresh = it == pairs_.end();
        // A pair first met asleep is not recorded, so its enter event comes once it is sampled
        // awake.
        if (s.asleep) {
            // A sleeping pair keeps its state, without calls.
            if (!fresh) it->second.lastSeen = step;
            continue;
        }
        if (fresh) it = pairs_.emplace(s.key, PairState{s.a, s.b, s.trigger, step}).first;
        it->second.lastSeen = step;
        ContactEvent e;
        e.kind = KindFor(s.trigger, fresh ? kEnter : kStay);
        e.a = s.a;
        e.b = s.b;
        // front() is valid here: awake samples are stored only with points, and merging keeps
        // them.
        const Vector3 at = s.points.front().point;
        e.relativeVelocity = StepVelocityAt(*s.b, at) - StepVelocityAt(*s.a, at);
        e.impulseOnA = s.impulseOnA;
        e.points = std::move(s.points);
        events_.push_back(std::move(e));
    }
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->second.lastSeen == step) {
            ++it;
            continue;
        }
        // The pair was not seen this step, so it ends; if either collider is gone it is dropped
        // without an event.
        Collider* a = it->second.a.Get();
        Collider* b = it->second.b.Get();
        if (a && b) {
            ContactEvent e;
            e.kind = KindFor(it->second.trigger, kExit);
            e.a = a;
            e.b = b;
            // An exit has no contact point to measure at, so each side uses its own centre of
            // mass, where spin adds nothing.
            e.relativeVelocity = StepVelocityAt(*b, StepCentre(*b)) - StepVelocityAt(*a, StepCentre(*a));
            events_.push_back(std::move(e));
        }
        it = pairs_.erase(it);
    }
}

void ContactTracker::Forget(const Collider& c) {
    const uint32_t id = c.binding().id;
    std::erase_if(pairs_, [id](const auto& entry) { return entry.first.lo == id || entry.first.hi == id; });
}

}  // namespace smk
