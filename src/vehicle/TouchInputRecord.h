#pragma once
// The shared input record of the player's car, one per engine (TouchInputRecord::Of): the
// on-screen controls write its fields every physics step while the mobile controller is on, and
// the player's car reads it together with the engine's input record, where the keyboard, game
// controllers and the headless runner write their axes under the driving control names.
#include "engine/math/Vector2.h"
#include "vehicle/DriverInputs.h"

namespace smk {

class Engine;
class Input;
class VehicleSettings;

class TouchInputRecord {
public:
    float throttleInput = 0.0f;
    float brakeInput = 0.0f;
    // The controls add their steering up without clamping; the car clamps the sum.
    float steerInput = 0.0f;
    float clutchInput = 0.0f;
    float handbrakeInput = 0.0f;
    float boostInput = 0.0f;
    int gearInput = 0;
    float orbitX = 0.0f;
    float orbitY = 0.0f;
    Vector2 scroll;

    static TouchInputRecord& Of(Engine& engine);

    // Back to rest (a new car, a scene change).
    void Clear();

    // The player's inputs: the engine input record's axes always, this record's fields too while
    // the mobile controller is on; pedals take the stronger of the two, steering their sum.
    DriverInputs Read(const Input& input, const VehicleSettings& settings) const;
};

}  // namespace smk
