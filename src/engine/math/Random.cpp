/*
 * Produces a repeatable random sequence from a four-word state that splitmix64 fills from a seed.
 * NextUInt32 advances that state, Below turns its words into an even integer below a bound, and
 * the ranges, unit values and points in a circle or sphere are built on Below. Rejection makes the
 * number of words used per call vary, so the same results need the same seed and the same order of
 * calls.
 */
#include "engine/math/Random.h"

#include <cmath>

#include "engine/math/Rounding.h"

namespace smk {

namespace {

// splitmix64 spreads any seed, 0 included, over the full state.
constexpr std::uint64_t kSplitMixIncrement = 0x9E3779B97F4A7C15ULL;
constexpr std::uint64_t kSplitMixMul1 = 0xBF58476D1CE4E5B9ULL;
constexpr std::uint64_t kSplitMixMul2 = 0x94D049BB133111EBULL;
constexpr int kSplitMixShift1 = 30;
constexpr int kSplitMixShift2 = 27;
constexpr int kSplitMixShift3 = 31;
// xoshiro128** constants.
constexpr std::uint32_t kScrambleMul = 5u;
constexpr int kScrambleRotate = 7;
constexpr std::uint32_t kScrambleMul2 = 9u;
constexpr int kStateShift = 9;
constexpr int kStateRotate = 11;
constexpr int kWordBits = 32;
// Points on the sphere: reject draws this close to the centre, whose direction is mostly rounding.
constexpr float kMinDirectionSqr = 1e-4f;

std::uint64_t SplitMix64(std::uint64_t& x) {
    x += kSplitMixIncrement;
    std::uint64_t z = x;
    z = (z ^ (z >> kSplitMixShift1)) * kSplitMixMul1;
    z = (z ^ (z >> kSplitMixShift2)) * kSplitMixMul2;
    return z ^ (z >> kSplitMixShift3);
}

// k must stay within 1..31, since shifting a 32-bit word by 32 is undefined.
constexpr std::uint32_t RotateLeft(std::uint32_t v, int k) { return (v << k) | (v >> (kWordBits - k)); }

bool IsAllZero(const RandomState& s) { return (s.words[0] | s.words[1] | s.words[2] | s.words[3]) == 0; }

}  // namespace

Random::Random(std::uint64_t seed) { Seed(seed); }

void Random::Seed(std::uint64_t seed) {
    std::uint64_t mixer = seed;
    // The mixer keeps advancing, so a retry yields new words.
    do {
        const std::uint64_t first = SplitMix64(mixer);
        const std::uint64_t second = SplitMix64(mixer);
        state_.words = {static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(first >> kWordBits),
                        static_cast<std::uint32_t>(second), static_cast<std::uint32_t>(second >> kWordBits)};
    } while (IsAllZero(state_));
}

void Random::SetState(const RandomState& state) {
    // Shifts, rotates and xors of zeros give zeros, so an all-zero state would return 0 forever.
    if (IsAllZero(state)) {
        Seed(kDefaultSeed);
        return;
    }
    state_ = state;
}

std::uint32_t Random::NextUInt32() {
    auto& s = state_.words;
    const std::uint32_t result = RotateLeft(s[1] * kScrambleMul, kScrambleRotate) * kScrambleMul2;
    // Taken before s[1] changes; the xors below read words already updated, so their order is part
    // of the sequence.
    const std::uint32_t t = s[1] << kStateShift;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = RotateLeft(s[3], kStateRotate);
    return result;
}

std::uint32_t Random::Below(std::uint32_t bound) {
    if (bound == 0) return 0;
    // Lemire's multiply-and-reject: the high word of draw * bound is even over [0, bound) once the
    // few low words that would favour some results are thrown back.
    std::uint64_t product = static_cast<std::uint64_t>(NextUInt32()) * bound;
    auto low = static_cast<std::uint32_t>(product);
    if (low < bound) {
        // This is 2^32 mod bound, e.g. 4 for bound 6. It is below bound, so the division is needed
        // only when low is too.
        const std::uint32_t threshold = (0u - bound) % bound;
        while (low < threshold) {
            product = static_cast<std::uint64_t>(NextUInt32()) * bound;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<std::uint32_t>(product >> kWordBits);
}

int Random::Range(int a, int b) {
    // An empty or reversed range returns a without using a draw.
    if (b <= a) return a;
    // The 64-bit difference holds even INT_MIN to INT_MAX; b itself is excluded, so Range(0, 3)
    // gives 0, 1 or 2.
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(b) - a);
    return static_cast<int>(static_cast<std::int64_t>(a) + Below(span));
}

float Random::Value() { return UnitFromStep(Below(kUnitSteps + 1)); }

float Random::Range(float a, float b) {
    const std::uint32_t step = Below(kUnitSteps + 1);
    // The ends are returned as given, so both are reachable whatever rounding the blend does.
    if (step == 0) return a;
    if (step == kUnitSteps) return b;
    const double t = UnitFromStep(step);
    // Working in double keeps b - a from overflowing float; the limits below are sorted because a
    // may exceed b.
    const float blended = ToSingle(a + (static_cast<double>(b) - a) * t);
    const float low = a < b ? a : b;
    const float high = a < b ? b : a;
    if (blended < low) return low;
    if (blended > high) return high;
    return blended;
}

Vector2 Random::InsideUnitCircle() {
    for (;;) {
        // Braces evaluate left to right, so x is always drawn before y. About 79% of the square's
        // points land in the circle.
        const Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 Random::InsideUnitSphere() {
    for (;;) {
        const Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 Random::OnUnitSphere() {
    for (;;) {
        // Starting from the ball keeps directions even; scaling points of the cube would favour
        // its corners.
        const Vector3 p = InsideUnitSphere();
        const float sqrLength = p.SqrMagnitude();
        if (sqrLength >= kMinDirectionSqr) return p / std::sqrt(sqrLength);
    }
}

}  // namespace smk
