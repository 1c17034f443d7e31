/*
 * Activates each listed object that still exists, once, at start.
 */
#include "hud/MiniMapContainer.h"

#include "engine/core/GameObject.h"

namespace smk {

void MiniMapContainer::Start() {
    for (auto& o : MiniMapObjects)
        if (o) o->SetActive(true);
}

}  // namespace smk
