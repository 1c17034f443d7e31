#pragma once
// A wheel that swaps to its blurred model when it spins fast: child 0 is the sharp model, child 1
// the blurred one, checked four times a second.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace smk {

class WheelCollider;

class WheelSpeedBlur : public Component {
public:
    // Above this many turns a minute (either way) the wheel shows its blurred model.
    static constexpr float kBlurRpm = 250.0f;
    static constexpr double kCheckSeconds = 0.25;

    Ref<WheelCollider> wheelCollider;
    std::vector<Ref<GameObject>> wheels;

    static bool Blurred(float rpm);

    void Start() override;

private:
    Routine Check();
    void Show(bool blurred);
};

}  // namespace smk
