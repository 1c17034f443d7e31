#pragma once
// A car's snapshot as the bytes its owner hands the room service, and the check every receiver
// makes before a car moves by them. The room server relays the bytes untouched, so this is the
// one place that says what a car state is on the wire.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "vehicle/CarState.h"

namespace smk {

// Position, rotation, velocity and angular velocity (13 floats), four pedals (4 floats) and a
// byte of flags: nitro, headlights, brake lights, reverse lights.
inline constexpr size_t kCarStateBytes = 17 * sizeof(float) + 1;

// Empty when a number is not finite: such a state is never sent.
std::vector<uint8_t> EncodeCarState(const CarState& state);
// Empty unless the bytes are exactly one car state: the right length, finite numbers only, no
// unknown flag bits. What another player sent is never trusted further than that.
std::optional<CarState> DecodeCarState(std::span<const uint8_t> bytes);

}  // namespace smk
