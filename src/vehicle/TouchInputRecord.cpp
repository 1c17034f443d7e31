/*
 * Merges two sets of driving controls into one DriverInputs. The engine's axes are read first, the
 * on-screen fields are added if enabled, and steering is clamped last.
 */
#include "vehicle/TouchInputRecord.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "vehicle/VehicleSettings.h"

namespace smk {

namespace {
// A negative axis counts as a released pedal.
float Pedal(float v) { return std::clamp(v, 0.0f, 1.0f); }
}  // namespace

TouchInputRecord& TouchInputRecord::Of(Engine& engine) {
    if (auto* r = engine.services().Get<TouchInputRecord>()) return *r;
    engine.services().Set<TouchInputRecord>(std::make_shared<TouchInputRecord>());
    // Fetched again, so the caller gets the instance the engine's services hold.
    return *engine.services().Get<TouchInputRecord>();
}

void TouchInputRecord::Clear() { *this = TouchInputRecord{}; }

DriverInputs TouchInputRecord::Read(const Input& input, const VehicleSettings& settings) const {
    DriverInputs in;
    in.throttle = Pedal(input.GetAxis(vehicle_input::kThrottle));
    in.brake = Pedal(input.GetAxis(vehicle_input::kBrake));
    in.handbrake = Pedal(input.GetAxis(vehicle_input::kHandbrake));
    in.boost = Pedal(input.GetAxis(vehicle_input::kNitro));
    float steer = input.GetAxis(vehicle_input::kSteer);
    if (settings.mobileControllerEnabled()) {
        // The maximum keeps two half-pressed pedals from adding up: 0.4 and 0.7 give 0.7.
        in.throttle = std::max(in.throttle, Pedal(throttleInput));
        in.brake = std::max(in.brake, Pedal(brakeInput));
        in.handbrake = std::max(in.handbrake, Pedal(handbrakeInput));
        in.boost = std::max(in.boost, Pedal(boostInput));
        steer += steerInput;
    }
    // Clamping only the sum lets opposite steering cancel: 1.0 and -0.4 give 0.6.
    in.steer = std::clamp(steer, -1.0f, 1.0f);
    return in;
}

}  // namespace smk
