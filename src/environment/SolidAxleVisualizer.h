#pragma once
// A visible rigid axle: it sits between its two wheels and tilts with them about its own x axis.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace smk {

class WheelCollider;

class SolidAxleVisualizer : public Component {
public:
    static constexpr float kAxleYaw = 90.0f;

    Ref<WheelCollider> wheelcolliderRight;
    Ref<WheelCollider> wheelcolliderLeft;

    void LateUpdate() override;
};

}  // namespace smk
