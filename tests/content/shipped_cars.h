#pragma once
// The game's own cars for the tests that drive them: the shipped assets (the cars' models), the
// catalogue and the car templates, and a catalogue car spawned as the player's vehicle.
#include <memory>
#include <string>

#include "content/CarTemplates.h"
#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"
#include "engine/store/ISavedStore.h"
#include "menu/GameData.h"
#include "vehicle/CarController.h"
#include "vehicle/VehicleRegistry.h"

namespace smk::test {

// Gives the engine `store` as its saved store, then the shipped assets, catalogue and car templates.
inline void UseShippedCars(Engine& engine, std::shared_ptr<ISavedStore> store) {
    engine.services().Set<ISavedStore>(std::move(store));
    Resources::Of(engine).SetAssetsRoot(std::string(SMK_SOURCE_DIR) + "/assets");
    GameData::Register(engine, std::string(SMK_SOURCE_DIR) + "/assets/catalogue.json");
    CarTemplates::Register(engine);
}

// The catalogue car `carName` as the player's vehicle, its controls left to the test (which writes
// the inputs itself); null when there is no such car.
inline CarController* SpawnHeldPlayerCar(Engine& engine, const std::string& carName, const Vector3& at,
                                         const Quaternion& rotation) {
    auto tpl = Resources::Of(engine).LoadTemplate(CarTemplates::kCarsFolder + carName);
    CarController* car = tpl ? VehicleRegistry::Of(engine).SpawnPlayerVehicle(*tpl, at, rotation) : nullptr;
    if (car) car->canControl = false;
    return car;
}

}  // namespace smk::test
