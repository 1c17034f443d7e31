#pragma once
// The trailer-mode switch of a driving scene: with trailer mode on the HUD is hidden, the chase
// camera offers its cinematic and fixed modes, and the stunt scoring makes no continuous points
// and plays none of its sounds.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace smk {

class CarCamera;
class GameObject;

class ManageTrailerMode : public Component {
public:
    bool TrailerModeEnabled = false;
    Ref<CarCamera> controllerCamera;
    Ref<GameObject> Canvas;

    // Flips trailer mode.
    void manageTrailerMode();
};

}  // namespace smk
