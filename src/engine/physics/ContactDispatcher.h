#pragma once
// Delivers a step's contact events to the components of both sides: the collider's object and, when
// the collider belongs to a rigidbody on another object, the rigidbody's object too. As in the usual
// component engines, a disabled component on an active object still hears its contacts. A side whose
// object is destroyed or deactivated, or whose collider leaves the world, during the delivery hears
// nothing more, and neither does its partner for that pair.
#include <vector>

#include "engine/physics/ContactTracker.h"

namespace smk {

struct Collision;

class ContactDispatcher {
public:
    static void Dispatch(const std::vector<ContactEvent>& events);

private:
    static void DeliverSide(const ContactEvent& e, Collider& self, Collider& other, bool selfIsB);
    static Collision BuildCollision(const ContactEvent& e, Collider& self, Collider& other, bool selfIsB);
};

}  // namespace smk
