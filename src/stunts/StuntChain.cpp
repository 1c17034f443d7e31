/*
 * Runs the stunt chain from calls made by its owner. Score adds the frame's points and refills or
 * drains the idle timer, StepMultiplier counts towards the next multiplier while points come in,
 * and Take feeds in bonuses or breaks. A drained timer leads to Bank, and results leave through
 * events.
 */
#include "stunts/StuntChain.h"

#include <cmath>
#include <cstdint>
#include <utility>
#include "engine/math/Rounding.h"

namespace smk {

StuntChain::StuntChain(Guarded<int>::Report report) : points("ActualStuntPoints", std::move(report)) {}

// Summed in 64 bits so the addition itself cannot overflow before ClampToInt sees it.
void StuntChain::Add(int p) { points = ClampToInt(static_cast<std::int64_t>(points.Get()) + p); }

void StuntChain::Score(const StuntFrame::CarState& car, float step, bool trailer) {
    if (!trailer) {
        const int e = StuntFrame::FramePoints(car);
        makingPoints = e != 0;
        if (e != 0) {
            Add(std::abs(e));
            pointsMade.Invoke(step);
        }
    }
    if (makingPoints) {
        remainingTime = kPointTime;
    } else if (remainingTime >= 0.0f) {
        // With a 0.02 s step each idle frame takes 0.017, so a full 3.0 lasts about 177 frames.
        remainingTime -= kIdleRunDown * step;
    } else if (points.Get() > 0) {
        Bank();
    }
}

void StuntChain::StepMultiplier(float step) {
    if (!makingPoints || multiplier >= maxMultiplier) return;
    if (nextMultiplierTime >= 0.0f) {
        nextMultiplierTime -= kMultiplierRunDown * step;
        return;
    }
    multiplier = multiplier < 0 ? 1 : multiplier + 1;
    // Each raise makes the next wait longer: reaching 2 sets 6.0, about 750 frames at 0.008 a
    // frame (step 0.02).
    nextMultiplierTime = kMultiplierTimePerStep * static_cast<float>(multiplier);
    multiplierRaised.Invoke();
}

bool StuntChain::Take(HitPoint::HitPointType type, int p) {
    switch (type) {
        case HitPoint::HitPointType::reset: {
            const bool had = points.Get() > 0;
            multiplier = 1;
            points = 0;
            broken.Invoke(had);
            return true;
        }
        case HitPoint::HitPointType::add:
            if (!makingPoints) return false;
            Add(p);
            break;
        case HitPoint::HitPointType::addInstant:
        case HitPoint::HitPointType::MisteryBox:
            Add(p);
            remainingTime = kPointTime;
            break;
    }
    bonusTaken.Invoke(type);
    return true;
}

void StuntChain::Bank() {
    const int had = points.Get();
    const int value = ClampToInt(static_cast<std::int64_t>(had) * multiplier);
    // Cleared before the event, so listeners find an empty chain and take the amount from `value`.
    points = 0;
    multiplier = 1;
    nextMultiplierTime = kMultiplierTimePerStep;
    banked.Invoke(value, had > 0);
}

}  // namespace smk
