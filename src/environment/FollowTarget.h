#pragma once
// Sticks to an object's place every frame; the player's car when no object is set.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace smk {

class FollowTarget : public Component {
public:
    Ref<GameObject> Target;

    void Update() override;
};

// The object a follower sticks to: its own target, else the player's car (null when neither).
GameObject* FollowedObject(Engine& engine, Ref<GameObject>& target);

}  // namespace smk
