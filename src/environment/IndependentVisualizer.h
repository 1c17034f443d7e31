#pragma once
// A visible suspension arm of one wheel: it turns every frame to point at its wheel (from the
// other side when mounted on the right), swinging about its own x axis only.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace smk {

class WheelCollider;

class IndependentVisualizer : public Component {
public:
    static constexpr float kArmYaw = -90.0f;

    Ref<WheelCollider> wheelcollider;
    bool RightSide = false;

    void LateUpdate() override;
};

}  // namespace smk
