#pragma once
// The engine's random numbers. Each engine owns one generator; the same seed gives the same
// sequence on every machine and compiler (xoshiro128** seeded through splitmix64, integer ranges by
// rejection, no library distributions, points by rejection with no trigonometry), so a drive with
// the same seed and inputs replays bit for bit.
#include <array>
#include <cstdint>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace smk {

// The whole generator state, for saving and restoring a sequence.
struct RandomState {
    std::array<std::uint32_t, 4> words{};

    friend bool operator==(const RandomState&, const RandomState&) = default;
};

class Random {
public:
    // Value() is k / 2^24 for k drawn evenly from the 2^24 + 1 steps 0..2^24, so 0 and 1 both occur.
    static constexpr std::uint32_t kUnitSteps = 1u << 24;
    static constexpr std::uint64_t kDefaultSeed = 0x5EED5EED5EEDULL;

    explicit Random(std::uint64_t seed = kDefaultSeed);

    void Seed(std::uint64_t seed);
    RandomState State() const { return state_; }
    // An all-zero state (which would repeat zero forever) is replaced by the default seed's state.
    void SetState(const RandomState& state);

    // A whole number in [a, b): b itself is never drawn. Gives a when b <= a.
    int Range(int a, int b);
    // A float in [a, b] with both ends reachable; a > b draws from [b, a]. Gives a when a == b.
    float Range(float a, float b);
    // A float in [0, 1], both ends included.
    float Value();
    // A point in or on the unit disc (magnitude <= 1), evenly spread.
    Vector2 InsideUnitCircle();
    // A point in or on the unit ball (magnitude <= 1), evenly spread.
    Vector3 InsideUnitSphere();
    // A direction of unit length, evenly spread over the sphere.
    Vector3 OnUnitSphere();

    // The raw 32-bit output; advances the state.
    std::uint32_t NextUInt32();
    // Evenly from [0, bound) with no modulo bias; 0 when bound is 0.
    std::uint32_t Below(std::uint32_t bound);

    // The step-to-float mapping behind Value(): UnitFromStep(0) == 0, UnitFromStep(kUnitSteps) == 1.
    // Exact, since every step is a float with at most 24 significant bits.
    static constexpr float UnitFromStep(std::uint32_t step) {
        return static_cast<float>(step) / static_cast<float>(kUnitSteps);
    }

private:
    RandomState state_;
};

}  // namespace smk
