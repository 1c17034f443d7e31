/*
 * Hands each event first to side a, then to side b, turning signed values round so that each
 * receiver sees them from its own side. Callbacks may destroy or disable objects, so the code
 * holds Refs and checks both colliders again before each call. Receivers are gathered before a
 * side's first call, so changes to the component lists cannot upset the loop.
 */
#include "engine/physics/ContactDispatcher.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

namespace smk {

namespace {

bool InWorld(const Collider* c) { return c && c->IsAlive() && c->isActiveAndEnabled() && c->binding().world; }

void CollectReceivers(Collider& self, std::vector<Ref<Component>>& out) {
    GameObject& g = self.gameObject();
    for (auto& comp : g.components()) out.emplace_back(comp.get());
    Rigidbody* rb = self.binding().owner;
    // With the body on the collider's own object its components are already listed; adding them
    // again would call each one twice.
    if (!rb || &rb->gameObject() == &g) return;
    for (auto& comp : rb->gameObject().components()) out.emplace_back(comp.get());
}

void Call(Component& c, const ContactEvent& e, const Collision* collision, Collider& other) {
    using K = ContactEvent::Kind;
    switch (e.kind) {
        case K::CollisionEnter: c.OnCollisionEnter(*collision); break;
        case K::CollisionStay: c.OnCollisionStay(*collision); break;
        case K::CollisionExit: c.OnCollisionExit(*collision); break;
        case K::TriggerEnter: c.OnTriggerEnter(other); break;
        case K::TriggerStay: c.OnTriggerStay(other); break;
        case K::TriggerExit: c.OnTriggerExit(other); break;
    }
}

bool IsCollision(ContactEvent::Kind k) {
    return k == ContactEvent::Kind::CollisionEnter || k == ContactEvent::Kind::CollisionStay ||
           k == ContactEvent::Kind::CollisionExit;
}

}  // namespace

void ContactDispatcher::Dispatch(const std::vector<ContactEvent>& events) {
    for (const ContactEvent& e : events) {
        Collider* a = e.a.Get();
        Collider* b = e.b.Get();
        if (!InWorld(a) || !InWorld(b)) continue;
        DeliverSide(e, *a, *b, false);
        // Side a's callbacks may have destroyed either collider, so both pointers are fetched
        // afresh before side b is served.
        a = e.a.Get();
        b = e.b.Get();
        if (!InWorld(a) || !InWorld(b)) continue;
        DeliverSide(e, *b, *a, true);
    }
}

void ContactDispatcher::DeliverSide(const ContactEvent& e, Collider& self, Collider& other, bool selfIsB) {
    const Ref<Collider> selfRef(&self);
    const Ref<Collider> otherRef(&other);
    std::vector<Ref<Component>> receivers;
    CollectReceivers(self, receivers);
    Collision collision;
    if (IsCollision(e.kind)) collision = BuildCollision(e, self, other, selfIsB);
    for (const Ref<Component>& ref : receivers) {
        if (!InWorld(selfRef.Get()) || !InWorld(otherRef.Get())) return;
        Component* c = ref.Get();
        // One unfit component is only skipped, unlike a lost collider, which ends the delivery to
        // this side.
        if (!c || !c->life().awoken || c->life().destroyed || !c->gameObject().activeInHierarchy()) continue;
        Call(*c, e, &collision, other);
    }
}

Collision ContactDispatcher::BuildCollision(const ContactEvent& e, Collider& self, Collider& other, bool selfIsB) {
    // Events store values as a sees them, with normals from b toward a. For b they are negated: an
    // impulse of (0, 5, 0) on a reads (0, -5, 0) on b.
    const float sign = selfIsB ? -1.0f : 1.0f;
    Collision c;
    c.collider = &other;
    c.rigidbody = other.binding().owner;
    c.gameObject = &other.gameObject();
    c.thisCollider = &self;
    c.relativeVelocity = e.relativeVelocity * sign;
    c.impulse = e.impulseOnA * sign;
    c.contacts.reserve(e.points.size());
    for (const ContactEvent::Point& p : e.points) c.contacts.push_back({p.point, p.normal * sign, p.separation, &self, &other});
    return c;
}

}  // namespace smk
