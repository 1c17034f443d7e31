/*
 * Keeps weak track of the cars that are alive, singles one out as the player's and tells listeners
 * when either changes. A car enters through Add and leaves through Remove, which also gives up the
 * player slot if that car held it. Registering or spawning a player car sets its control and
 * engine flags and publishes its readings before the change event goes out, so listeners see the
 * finished state.
 */
#include "vehicle/VehicleRegistry.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/resources/Template.h"
#include "vehicle/CarController.h"
#include "vehicle/IContactSparkPool.h"

namespace smk {

VehicleRegistry& VehicleRegistry::Of(Engine& engine) {
    if (auto* r = engine.services().Get<VehicleRegistry>()) return *r;
    engine.services().Set<VehicleRegistry>(std::make_shared<VehicleRegistry>(engine));
    return *engine.services().Get<VehicleRegistry>();
}

std::vector<CarController*> VehicleRegistry::Vehicles() const {
    std::vector<CarController*> out;
    out.reserve(vehicles_.size());
    for (const auto& v : vehicles_) {
        if (CarController* c = v.Get()) out.push_back(c);
    }
    return out;
}

void VehicleRegistry::Add(CarController* car) {
    if (!car) return;
    // Entries whose car is gone are dropped here, so the list doesn't grow with dead references. A
    // car already listed is then ignored and raises no second event.
    std::erase_if(vehicles_, [](const Ref<CarController>& r) { return !r; });
    if (std::find(vehicles_.begin(), vehicles_.end(), car) != vehicles_.end()) return;
    vehicles_.emplace_back(car);
    vehicleAdded.Invoke(*car);
}

void VehicleRegistry::Remove(CarController* car) {
    if (!car) return;
    std::erase_if(vehicles_, [car](const Ref<CarController>& r) { return !r || r.Get() == car; });
    // The car has left the list by now but can still be the player vehicle while these listeners
    // run; playerVehicleChanged follows once that slot is cleared. The reference handed out needs
    // `car` to be a live object still.
    vehicleRemoved.Invoke(*car);
    if (player_.Get() == car) {
        player_.Reset();
        playerVehicleChanged.Invoke();
    }
}

void VehicleRegistry::RegisterPlayerVehicle(CarController* car, bool controllable, bool engineRunning) {
    // Registering the same car again skips this and just applies the new flags. A null `car`
    // empties the slot, and the event is raised all the same.
    if (CarController* old = player_.Get(); old && old != car) old->canControl = false;
    player_ = car;
    if (car) {
        car->canControl = controllable;
        car->engineRunning = engineRunning;
        Publish(car);
    }
    playerVehicleChanged.Invoke();
}

void VehicleRegistry::DeRegisterPlayerVehicle() {
    if (CarController* old = player_.Get()) old->canControl = false;
    player_.Reset();
    playerVehicleChanged.Invoke();
}

void VehicleRegistry::SetControllable(bool controllable) {
    if (CarController* car = player_.Get()) car->canControl = controllable;
}

CarController* VehicleRegistry::SpawnPlayerVehicle(const Template& carTemplate, const Vector3& position,
                                                   const Quaternion& rotation) {
    GameObject* obj = carTemplate.Instantiate(engine_, position, rotation);
    if (!obj) return nullptr;
    CarController* car = obj->GetComponent<CarController>();
    if (!car) car = obj->GetComponentInChildren<CarController>(true);
    if (!car) {
        // Removed at once, not at the end of the frame as in DestroyVehicle, so a failed spawn
        // leaves no object in the scene.
        engine_.DestroyImmediate(obj);
        return nullptr;
    }
    RegisterPlayerVehicle(car, true, true);
    return car;
}

IContactSparkPool* VehicleRegistry::ContactSparkPool() {
    constexpr double kSearchInterval = 1.0;
    if (Component* c = sparkPool_.Get()) return dynamic_cast<IContactSparkPool*>(c);
    const double now = engine_.time().time();
    if (now < nextSparkSearch_) return nullptr;
    // Set before the search, so a miss also counts: after a miss at 5.0 s, calls return null until
    // 6.0 s. The starting value of -1 lets the first call search straight away.
    nextSparkSearch_ = now + kSearchInterval;
    IContactSparkPool* pool = engine_.FindObjectOfType<IContactSparkPool>();
    sparkPool_ = dynamic_cast<Component*>(pool);
    return pool;
}

void VehicleRegistry::DestroyVehicle(CarController* car) {
    if (car) engine_.Destroy(&car->gameObject());
}

void VehicleRegistry::Publish(CarController* car) {
    Inspector& in = engine_.inspector();
    // The readers capture this reference and not the raw pointer, so a reading taken after the car
    // is gone gives an empty value.
    Ref<CarController> ref(car);
    auto value = [ref](auto read) {
        return [ref, read]() -> InspectValue {
            CarController* c = ref.Get();
            return c ? read(*c) : InspectValue{};
        };
    };
    in.Publish("car.position", car, value([](CarController& c) { return InspectValue{c.transform().position()}; }));
    in.Publish("car.speed", car, value([](CarController& c) { return InspectValue{static_cast<double>(c.speed())}; }));
    in.Publish("car.driftAngle", car,
               value([](CarController& c) { return InspectValue{static_cast<double>(c.driftAngle())}; }));
    in.Publish("car.drifting", car, value([](CarController& c) { return InspectValue{c.isDrifting()}; }));
    in.Publish("car.onRoad", car, value([](CarController& c) { return InspectValue{c.isOnRoad()}; }));
    in.Publish("car.grounded", car, value([](CarController& c) { return InspectValue{c.isGrounded()}; }));
    in.Publish(
        "car.gear", car, value([](CarController& c) {
            // Neutral wins over direction and reads 0, reverse reads -1, and forward gears count
            // from 1: a currentGear of 0 is shown as 1.
            return InspectValue{static_cast<long long>(c.NGear() ? 0 : (c.direction() < 0 ? -1 : c.currentGear() + 1))};
        }));
    in.Publish("car.rpm", car,
               value([](CarController& c) { return InspectValue{static_cast<double>(c.engineRPM())}; }));
}

}  // namespace smk
