#pragma once
// A suspension part that aims at a point (a shock absorber at its mount), with chosen local
// angles held fixed. A locked angle of -1 means "not fixed"; it is never used as a lock value.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace smk {

class RotationLockVisualizer : public Component {
public:
    static constexpr float kFree = -1.0f;

    Ref<GameObject> Target;
    Ref<GameObject> TargetVisualizer;
    Vector3 LockedRotation{kFree, kFree, kFree};

    // Each component of `aimed` unless `locked` fixes it.
    static Vector3 Lock(const Vector3& aimed, const Vector3& locked);

    void Start() override;
    void LateUpdate() override;
};

}  // namespace smk
