#include "content/map/EdgeCushion.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Rigidbody.h"
#include "vehicle/CarController.h"
#include "vehicle/VehicleRegistry.h"

namespace smk {

// The push along one horizontal axis: `at` and `speed` are the body's coordinate and velocity
// along it.
float EdgeCushion::AxisPush(float at, float speed) const {
    const float into = std::fabs(at) - (halfSize - depth);
    if (into <= 0.0f) return 0.0f;
    const float outward = at > 0.0f ? 1.0f : -1.0f;
    const float outSpeed = speed * outward;  // positive while it heads for the edge
    float accel = frequency * frequency * into;
    if (outSpeed > 0.0f) {
        // The steady deceleration that stops it in the room left before the barrier.
        const float room = std::max(depth - kBarrierMargin - into, kMinRoom);
        accel = std::max(accel, outSpeed * outSpeed / (2.0f * room));
    } else {
        accel += 2.0f * dampingRatio * frequency * outSpeed;  // on the way back, slowed
    }
    return -outward * std::max(0.0f, accel);
}

Vector3 EdgeCushion::Push(const Vector3& position, const Vector3& velocity) const {
    return {AxisPush(position.x, velocity.x), 0.0f, AxisPush(position.z, velocity.z)};
}

void EdgeCushion::FixedUpdate() {
    for (CarController* car : VehicleRegistry::Of(engine()).Vehicles()) {
        Rigidbody* body = car ? car->rigidbody() : nullptr;
        if (!body || body->isKinematic()) continue;
        const Vector3 push = Push(body->worldCenterOfMass(), body->velocity());
        if (push != Vector3::zero) body->AddForce(push, ForceMode::Acceleration);
    }
}

}  // namespace smk
