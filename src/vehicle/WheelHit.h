#pragma once
// What a wheel stands on after its last step: the ground's point, normal, collider and physics
// material, the wheel's heading over the ground and the two slips of its tyre.
#include <memory>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace smk {

class Collider;
class PhysicsMaterial;

struct WheelHit {
    Vector3 point;
    Vector3 normal;
    Vector3 forwardDir;
    Vector3 sidewaysDir;
    // N the suspension pushes with.
    float force = 0.0f;
    float forwardSlip = 0.0f;
    float sidewaysSlip = 0.0f;
    Ref<Collider> collider;
    // The ground collider's material; null for colliders without one.
    std::shared_ptr<PhysicsMaterial> material;
};

// A spring between the car and a wheel: N/m, N·s/m, and the position it pulls the wheel to
// (0 fully extended, 1 fully compressed).
struct JointSpring {
    float spring = 35000.0f;
    float damper = 4500.0f;
    float targetPosition = 0.5f;
};

}  // namespace smk
