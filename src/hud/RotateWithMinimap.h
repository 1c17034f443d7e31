#pragma once
// Turns its object about the vertical axis with the map camera (labels and signs seen on the map
// stay upright to it).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace smk {

class GameObject;

class RotateWithMinimap : public Component {
public:
    Ref<GameObject> target;
    void Start() override;
    void Update() override;
};

}  // namespace smk
