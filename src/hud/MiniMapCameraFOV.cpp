/*
 * Maps the car's speed to the map camera's view on every frame, and leaves the camera as it is
 * while either reference is missing.
 */
#include "hud/MiniMapCameraFOV.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "vehicle/CarController.h"

namespace smk {

MiniMapCameraFOV::View MiniMapCameraFOV::ViewAt(float speedKmh) {
    // At 75 km/h this is 0.5, giving 75 degrees and 425 m.
    const float s = speedKmh / kFullZoomSpeed;
    return {std::clamp(kMinFov + (kMaxFov - kMinFov) * s, kMinFov, kMaxFov),
            std::clamp(kMinFar + (kMaxFar - kMinFar) * s, kMinFar, kMaxFar)};
}

void MiniMapCameraFOV::SetTarget(CarController* c) { carController = c; }

void MiniMapCameraFOV::Update() {
    if (!carController || !MiniMapCamera) return;
    const View v = ViewAt(carController->speed());
    MiniMapCamera->fieldOfView = v.fieldOfView;
    MiniMapCamera->farClipPlane = v.farClip;
}

}  // namespace smk
