/*
 * Places the axle from the poses of both wheels in LateUpdate, and deactivates its own object when
 * either wheel is missing or inactive.
 */
#include "environment/SolidAxleVisualizer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "vehicle/WheelCollider.h"

namespace smk {

void SolidAxleVisualizer::LateUpdate() {
    WheelCollider* right = wheelcolliderRight.Get();
    WheelCollider* left = wheelcolliderLeft.Get();
    if (!right || !left || !right->gameObject().activeInHierarchy() || !left->gameObject().activeInHierarchy()) {
        gameObject().SetActive(false);
        return;
    }
    Vector3 r, l;
    Quaternion q;
    right->GetWorldPose(r, q);
    // The second call overwrites q; only the two positions are used.
    left->GetWorldPose(l, q);
    const Vector3 across = r - l;
    if (across.SqrMagnitude() > 0.0f) {
        transform().SetRotation(Quaternion::LookRotation(across));
        transform().SetLocalEulerAngles({transform().localEulerAngles().x, kAxleYaw, 0.0f});
    }
    // The midpoint holds even when the wheels coincide and the turn is skipped.
    transform().SetPosition(r + (l - r) * 0.5f);
}

}  // namespace smk
