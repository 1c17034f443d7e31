/*
 * Keeps a list of tagged cars up to date from trigger events and, at a traffic-light junction,
 * swaps the red light group from a routine that Start launches.
 */
#include "ai/Intersection.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace smk {

namespace {
// The car a collider belongs to: its rigidbody's object, else the collider's own.
GameObject* VehicleOf(Collider& c) {
    if (Rigidbody* body = c.attachedRigidbody()) return &body->gameObject();
    return &c.gameObject();
}
}  // namespace

void Intersection::Start() {
    if (intersectionType == IntersectionType::TRAFFIC_LIGHT) StartRoutine(SwitchLights());
}

Routine Intersection::SwitchLights() {
    for (;;) {
        co_await WaitForSeconds(lightsDuration);
        // Group 1 starts red; with the default 8 seconds group 2 is red from 8 to 16, then group 1
        // again.
        curLightRed = curLightRed == 1 ? 2 : 1;
    }
}

void Intersection::OnTriggerEnter(Collider& other) {
    GameObject* car = VehicleOf(other);
    if (!car->CompareTag(kVehicleTag)) return;
    // A car with several colliders can enter once for each, but is listed once.
    for (const auto& v : vehiclesInIntersection)
        if (v.Get() == car) return;
    vehiclesInIntersection.emplace_back(car);
}

void Intersection::OnTriggerExit(Collider& other) {
    GameObject* car = VehicleOf(other);
    // Also sweeps out entries whose car no longer exists.
    auto gone = [car](const Ref<GameObject>& v) { return !v || v.Get() == car; };
    std::erase_if(vehiclesInIntersection, gone);
    std::erase_if(vehiclesQueue, gone);
}

}  // namespace smk
