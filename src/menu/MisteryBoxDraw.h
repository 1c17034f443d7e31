#pragma once
// The mystery box's weighted draw as plain arithmetic. Weights of 0, below 0 or NaN are never
// drawn; a weight of plus infinity is drawn at once; ties on a boundary go to the earlier entry.
#include <span>

namespace smk {

class Random;

namespace MisteryBoxDraw {

// The index drawn for `r` in [0, 1], or -1 (no weights, none positive, or r past the last
// running total by rounding). The sum and running totals are kept in double precision, so
// finite weights near the float limit do not overflow the sum into infinity.
int WeightedIndex(std::span<const float> weights, double r);
// The same with r drawn from `random` (only when a draw is needed).
int WeightedIndex(std::span<const float> weights, Random& random);
// The last entry with a positive weight (what the box shows when the draw gives -1), or -1.
int LastDrawable(std::span<const float> weights);

}  // namespace MisteryBoxDraw
}  // namespace smk
