#pragma once
// A value that is either one constant or drawn between two (a particle's start size, speed,
// lifetime). Tyre smoke rescales both ends with the car's speed.
namespace smk {

struct MinMaxCurve {
    float constantMin = 0.0f;
    float constantMax = 0.0f;

    constexpr MinMaxCurve() = default;
    // One constant: both ends equal.
    constexpr MinMaxCurve(float constant) : constantMin(constant), constantMax(constant) {}
    constexpr MinMaxCurve(float min, float max) : constantMin(min), constantMax(max) {}

    constexpr bool isRange() const { return constantMin != constantMax; }
    // The constant of a single-valued curve (the upper end of a range).
    constexpr float constant() const { return constantMax; }
    // The value at t in 0..1 between the two ends.
    constexpr float Evaluate(float t) const { return constantMin + (constantMax - constantMin) * t; }
    constexpr MinMaxCurve operator*(float s) const { return {constantMin * s, constantMax * s}; }

    friend constexpr bool operator==(const MinMaxCurve& a, const MinMaxCurve& b) {
        return a.constantMin == b.constantMin && a.constantMax == b.constantMax;
    }
};

}  // namespace smk
