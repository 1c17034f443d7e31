#pragma once
// A mover for scenery: every frame it goes `speed` units along its own forward direction and turns
// `rotationSpeed` degrees about its own up axis. The amounts are per frame, so at a higher frame
// rate it moves faster.
#include "engine/core/Component.h"

namespace smk {

class SimpleObjectMovement : public Component {
public:
    float speed = 0.0f;
    float rotationSpeed = 0.0f;

    void Update() override;
};

}  // namespace smk
