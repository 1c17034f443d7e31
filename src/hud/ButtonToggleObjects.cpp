/*
 * Flips each object's own active flag, so objects that start out opposite stay opposite.
 */
#include "hud/ButtonToggleObjects.h"

#include "engine/core/GameObject.h"

namespace smk {

void ButtonToggleObjects::SwitchElements() {
    for (auto& o : objects)
        if (GameObject* g = o.Get()) g->SetActive(!g->activeSelf());
}

}  // namespace smk
