#pragma once
// Bound to a scene event: drops its object onto the ground straight below it (within 30 m),
// keeping x and z.
#include "engine/core/Component.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsLayers.h"

namespace smk {

class MoveObjectToGround : public Component {
public:
    static constexpr float kReach = 30.0f;
    LayerMask layerMask = PhysicsLayers::kDefaultRaycastLayers;

    // True when ground was found and the object moved.
    bool MoveToGround();
};

}  // namespace smk
