#pragma once
// One snapshot of a car as its owner sends it to the room, twenty times a second. The room
// service carries it as the bytes of CarStateCodec; only the car knows what they mean.
#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace smk {

struct CarInputs {
    float throttle = 0.f;   // 0..1
    float brake = 0.f;      // 0..1
    float steer = 0.f;      // -1..1
    float handbrake = 0.f;  // 0..1
    bool nitro = false;
};

struct CarLights {
    bool headlights = false;
    bool brakeLights = false;
    bool reverseLights = false;
};

struct CarState {
    Vector3 position;
    Quaternion rotation;
    Vector3 velocity;         // metres per second, world space
    Vector3 angularVelocity;  // radians per second, world space
    CarInputs inputs;
    CarLights lights;
};

}  // namespace smk
