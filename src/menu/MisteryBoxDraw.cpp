/*
 * Turns a list of weights into one index by walking running totals of each weight's share of the
 * sum. Both WeightedIndex forms first look for an infinite weight while summing, then let Pick
 * compare the totals with r.
 */
#include "menu/MisteryBoxDraw.h"

#include <cmath>
#include <optional>

#include "engine/math/Random.h"

namespace smk::MisteryBoxDraw {

namespace {
bool Counts(float w) { return !std::isnan(w) && w > 0.0f; }

// The first pass: an infinite weight is the answer at once; otherwise the sum of the rest.
std::optional<int> Infinite(std::span<const float> weights, double& sum) {
    sum = 0.0;
    for (size_t i = 0; i < weights.size(); ++i) {
        const float w = weights[i];
        if (std::isinf(w) && w > 0.0f) return static_cast<int>(i);
        if (Counts(w)) sum += static_cast<double>(w);
    }
    return std::nullopt;
}

// For weights {0, 1, 3} the sum is 4 and the totals are 0.25 and 1, so r = 0.25 gives index 1 and
// r = 0.5 gives index 2. With no positive weight nothing is divided, so a zero sum does no harm.
int Pick(std::span<const float> weights, double sum, double r) {
    double total = 0.0;
    for (size_t i = 0; i < weights.size(); ++i) {
        if (!Counts(weights[i])) continue;
        total += static_cast<double>(weights[i]) / sum;
        if (r <= total) return static_cast<int>(i);
    }
    return -1;
}
}  // namespace

int WeightedIndex(std::span<const float> weights, double r) {
    if (weights.empty()) return -1;
    double sum = 0.0;
    if (auto at = Infinite(weights, sum)) return *at;
    return Pick(weights, sum, r);
}

int WeightedIndex(std::span<const float> weights, Random& random) {
    if (weights.empty()) return -1;
    double sum = 0.0;
    if (auto at = Infinite(weights, sum)) return *at;
    return Pick(weights, sum, static_cast<double>(random.Value()));
}

int LastDrawable(std::span<const float> weights) {
    // The test comes before the decrement, so the unsigned index visits size - 1 down to 0 and an
    // empty list ends at once.
    for (size_t i = weights.size(); i-- > 0;)
        if (Counts(weights[i])) return static_cast<int>(i);
    return -1;
}

}  // namespace smk::MisteryBoxDraw
