/*
 * Aims the arm at the wheel's posed position in LateUpdate, and deactivates its own object when
 * the wheel is gone or inactive.
 */
#include "environment/IndependentVisualizer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "vehicle/WheelCollider.h"

namespace smk {

void IndependentVisualizer::LateUpdate() {
    WheelCollider* wheel = wheelcollider.Get();
    if (!wheel || !wheel->gameObject().activeInHierarchy()) {
        gameObject().SetActive(false);
        return;
    }
    Vector3 at;
    Quaternion turn;
    wheel->GetWorldPose(at, turn);
    Vector3 d = at - transform().position();
    if (RightSide) d = d * -1.0f;
    if (d.SqrMagnitude() <= 0.0f) return;
    transform().SetRotation(Quaternion::LookRotation(d));
    // LookRotation sets a full turn; only its local x is kept, while yaw and roll go back to fixed
    // values.
    transform().SetLocalEulerAngles({transform().localEulerAngles().x, kArmYaw, 0.0f});
}

}  // namespace smk
