#pragma once
// The shared input record of the player's car, one per engine (TouchInputRecord::Of): the
// on-screen controls write its fields every physics step while the mobile controller is on, and
// the player's car reads it together with the engine's input record, where the keyboard, game
// controllers and the headless runner write their axes under the names below.
#include "engine/math/Vector2.h"

namespace smk {

class Engine;
class Input;
class VehicleSettings;

// The names of the engine input record's driving axes and buttons.
namespace vehicle_input {
inline constexpr const char* kThrottle = "Throttle";    // 0..1
inline constexpr const char* kBrake = "Brake";          // 0..1
inline constexpr const char* kSteer = "Steer";          // -1 (left) .. 1 (right)
inline constexpr const char* kHandbrake = "Handbrake";  // 0..1
inline constexpr const char* kNitro = "Nitro";          // 0..1
inline constexpr const char* kHorn = "Horn";
inline constexpr const char* kRespawn = "Respawn";
inline constexpr const char* kCamera = "Camera";
inline constexpr const char* kBack = "Back";
}  // namespace vehicle_input

// What the player asks of the car this step, every field already in range.
struct DriverInputs {
    float throttle = 0.0f;
    float brake = 0.0f;
    float steer = 0.0f;
    float handbrake = 0.0f;
    float boost = 0.0f;
};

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
