#pragma once
// A trigger volume across a fast road: the player's car crossing it at 80 km/h or more earns five
// stunt points per km/h and the camera's flash sound. The sign beside it shows the speed measured.
// In a room only the local player's own car counts.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace smk {

class CarController;
class SpeedTrapSign;

class SpeedTrap : public Component {
public:
    bool IsMultiplayer = false;
    Ref<SpeedTrapSign> Sign;

    void Start() override;
    void OnTriggerEnter(Collider& other) override;

    // The last speed measured (km/h) and the points it paid; -1 before any car crossed.
    float lastSpeed() const { return lastSpeed_; }
    int lastPoints() const { return lastPoints_; }

private:
    bool Counts(const CarController& car) const;

    float lastSpeed_ = -1.0f;
    int lastPoints_ = -1;
    // A car's several colliders entering in one step are one crossing.
    Ref<CarController> lastCar_;
    int lastFrame_ = -1;
};

}  // namespace smk
