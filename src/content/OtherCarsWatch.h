#pragma once
// Publishes what a player sees of the other players' cars in a room: how many there are, how far
// the first of them has moved since it appeared, and the body colour each one's paint shows
// ("drive.otherCars", "drive.otherCarTravel", "drive.otherCarPaints": "r,g,b" each, by spaces).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace smk {

class CarController;

class OtherCarsWatch : public Component {
public:
    void Awake() override;
    void Update() override;

private:
    Ref<CarController> watched_;
    Vector3 last_;
    double travel_ = 0.0;
    std::string paints_;
    int others_ = 0;
};

}  // namespace smk
