#pragma once
// A car of the vehicle package standing at the origin on flat asphalt, for the tests of what the
// game hangs on a moving car (music, speed effects) rather than of the car itself.
#include "../engine/flat_ground.h"
#include "engine/core/Engine.h"
#include "vehicle/CarBuilder.h"
#include "vehicle/CarController.h"
#include "vehicle/VehicleSettings.h"

namespace smk::test {

// Lays asphalt `groundHalf` metres out each way and builds the car just above it; the car's
// components wake together when it is built.
inline CarController* CarOnFlatAsphalt(Engine& engine, float groundHalf) {
    FlatGround(engine, groundHalf, VehicleSettings::Of(engine).asphaltMaterial);
    Engine::BuildScope scope(engine);
    GameObject* root = CarBuilder::Build(engine, {}).root;
    root->transform().SetPosition({0.0f, 0.05f, 0.0f});
    return root->GetComponent<CarController>();
}

}  // namespace smk::test
