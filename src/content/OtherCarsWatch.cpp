#include "content/OtherCarsWatch.h"

#include "engine/core/Engine.h"
#include "vehicle/CarController.h"
#include "vehicle/VehicleRegistry.h"

namespace smk {

void OtherCarsWatch::Awake() {
    engine().inspector().Publish("drive.otherCars", this, [this] { return InspectValue{static_cast<long long>(others_)}; });
    engine().inspector().Publish("drive.otherCarTravel", this, [this] { return InspectValue{travel_}; });
}

void OtherCarsWatch::Update() {
    VehicleRegistry& registry = VehicleRegistry::Of(engine());
    others_ = 0;
    CarController* first = nullptr;
    for (CarController* car : registry.Vehicles()) {
        if (car == registry.playerVehicle()) continue;
        ++others_;
        if (!first) first = car;
    }
    if (!first) return;
    const Vector3 p = first->transform().position();
    if (watched_.Get() != first) {
        watched_ = first;
        last_ = p;
        travel_ = 0.0;
        return;
    }
    travel_ += Vector3::Distance(p, last_);
    last_ = p;
}

}  // namespace smk
