/*
 * Flips one flag and sets the HUD and camera from it.
 */
#include "core/ManageTrailerMode.h"

#include "engine/core/GameObject.h"
#include "vehicle/CarCamera.h"

namespace smk {

void ManageTrailerMode::manageTrailerMode() {
    TrailerModeEnabled = !TrailerModeEnabled;
    // The HUD takes the opposite value; a missing canvas is skipped.
    if (GameObject* hud = Canvas.Get()) hud->SetActive(!TrailerModeEnabled);
    if (CarCamera* camera = controllerCamera.Get()) {
        camera->useCinematicCamera = TrailerModeEnabled;
        camera->useFixedCamera = TrailerModeEnabled;
    }
}

}  // namespace smk
