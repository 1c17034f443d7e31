#pragma once
// Sticks to an object's place and turn every frame; the player's car when no object is set.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace smk {

class FollowTargetAndRotation : public Component {
public:
    Ref<GameObject> Target;

    void Update() override;
};

}  // namespace smk
