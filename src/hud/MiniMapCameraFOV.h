#pragma once
// The map camera's zoom: the faster the player's car, the wider and further the map sees, from
// 60° and 250 m standing still to 90° and 600 m at 150 km/h and above.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace smk {

class Camera;
class CarController;

class MiniMapCameraFOV : public Component {
public:
    static constexpr float kFullZoomSpeed = 150.0f;  // km/h
    static constexpr float kMinFov = 60.0f;
    static constexpr float kMaxFov = 90.0f;
    static constexpr float kMinFar = 250.0f;
    static constexpr float kMaxFar = 600.0f;

    struct View {
        float fieldOfView;
        float farClip;
    };
    static View ViewAt(float speedKmh);

    Ref<Camera> MiniMapCamera;
    Ref<CarController> carController;

    void SetTarget(CarController* c);
    void Update() override;
};

}  // namespace smk
