#pragma once
// Every car of the vehicle package in the running scenes, and which one is the player's
// (VehicleRegistry::Of). Cars add themselves when they wake and leave when destroyed. Spawning a
// car from a template as the player vehicle makes it controllable with its engine running; the
// change events tell the on-screen controls, the chase camera and the dashboard.
//
// While a player vehicle is registered, the registry publishes its readings for the headless
// runner: "car.position", "car.speed" (km/h), "car.driftAngle", "car.drifting", "car.onRoad",
// "car.grounded", "car.gear", "car.rpm", owned by the car.
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace smk {

class CarController;
class Component;
class IContactSparkPool;
class Engine;
class Template;

class VehicleRegistry {
public:
    explicit VehicleRegistry(Engine& engine) : engine_(engine) {}

    static VehicleRegistry& Of(Engine& engine);

    // ---- all cars ----
    // Live cars in the order they woke.
    std::vector<CarController*> Vehicles() const;
    Event<CarController&> vehicleAdded;
    Event<CarController&> vehicleRemoved;

    // ---- the player's car ----
    CarController* playerVehicle() const { return player_.Get(); }
    // Makes `car` the player's car (the previous one stops taking the player's controls).
    void RegisterPlayerVehicle(CarController* car, bool controllable = true, bool engineRunning = true);
    void DeRegisterPlayerVehicle();
    void SetControllable(bool controllable);
    // Builds the template at the pose and registers the car in it as the player's, controllable,
    // engine running. Null (and nothing left behind) when the template builds no car.
    CarController* SpawnPlayerVehicle(const Template& carTemplate, const Vector3& position, const Quaternion& rotation);
    // Destroys a car's whole object at the end of the frame.
    void DestroyVehicle(CarController* car);
    // Raised after the player vehicle changed (registered, replaced, deregistered or destroyed).
    Event<> playerVehicleChanged;

    // ---- the scene's collision sparks ----
    // The first component of the scene implementing IContactSparkPool; looked for again once the
    // one found is gone (at most once a second while there is none).
    IContactSparkPool* ContactSparkPool();

    // ---- for cars ----
    void Add(CarController* car);
    void Remove(CarController* car);

private:
    void Publish(CarController* car);

    Engine& engine_;
    std::vector<Ref<CarController>> vehicles_;
    Ref<CarController> player_;
    Ref<Component> sparkPool_;
    double nextSparkSearch_ = -1.0;
};

}  // namespace smk
