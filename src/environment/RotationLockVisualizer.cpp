/*
 * Turns the part towards its target in LateUpdate, then puts the locked local angles back over the
 * aimed ones. It deactivates itself when the arm or axle carrying the target is inactive.
 */
#include "environment/RotationLockVisualizer.h"

#include "engine/core/Transform.h"
#include "environment/SuspensionCarrier.h"

namespace smk {

// Aimed (20, 35, 5) with locked (-1, 0, 0) gives (20, 0, 0).
Vector3 RotationLockVisualizer::Lock(const Vector3& aimed, const Vector3& locked) {
    return {locked.x == kFree ? aimed.x : locked.x, locked.y == kFree ? aimed.y : locked.y,
            locked.z == kFree ? aimed.z : locked.z};
}

void RotationLockVisualizer::Start() { TargetVisualizer = SuspensionCarrierOf(Target.Get()); }

void RotationLockVisualizer::LateUpdate() {
    if (GameObject* carrier = TargetVisualizer.Get(); carrier && !carrier->activeInHierarchy()) {
        gameObject().SetActive(false);
        return;
    }
    const GameObject* target = Target.Get();
    if (!target) return;
    const Vector3 d = target->transform().position() - transform().position();
    // Coinciding points give no direction to look along.
    if (d.SqrMagnitude() <= 0.0f) return;
    transform().SetRotation(Quaternion::LookRotation(d));
    transform().SetLocalEulerAngles(Lock(transform().localEulerAngles(), LockedRotation));
}

}  // namespace smk
