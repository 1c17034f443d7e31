#pragma once
// A visible coil spring: it points away from its far end and stretches along its length with the
// distance to it, from the rest length and scale it had when it started.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace smk {

class SpringVisualizer : public Component {
public:
    Ref<GameObject> SpringTarget;
    Ref<GameObject> SpringTargetVisualizer;
    float _initDistance = 0.0f;
    float _initScale = 1.0f;

    // The spring's length scale at `distance` from its far end.
    static float ScaleAt(float distance, float initDistance, float initScale);

    void Start() override;
    void LateUpdate() override;
};

}  // namespace smk
