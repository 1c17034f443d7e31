#pragma once
// The rule of a stunt chain with no engine around it: the car's state of each frame and the
// bonuses come in; points, the idle timer, the multiplier, banking and breaking happen here; the
// HUD, the sounds and the bank hear of it through the events. Timers run down by multiples of
// the physics step the caller passes.
#include <string_view>
#include "engine/core/Event.h"
#include "engine/store/Guarded.h"
#include "stunts/HitPoint.h"
#include "stunts/StuntFrame.h"

namespace smk {

class StuntChain {
public:
    static constexpr int kMaxPointMultiplier = 10;
    static constexpr float kPointTime = 3.0f;          // idle seconds a chain survives without points
    static constexpr float kIdleRunDown = 0.85f;       // physics steps the idle timer loses per frame
    static constexpr float kMultiplierRunDown = 0.4f;  // physics steps the multiplier countdown loses per frame
    static constexpr float kMultiplierTimePerStep = 3.0f;

    explicit StuntChain(Guarded<int>::Report report);

    // ---- state (the scoring's face shows these fields by name) ----
    bool makingPoints = false;
    GuardedInt points;
    int multiplier = 1;
    int maxMultiplier = kMaxPointMultiplier;
    float remainingTime = 0.0f;
    float nextMultiplierTime = kMultiplierTimePerStep;

    // The frame's points (skipped in trailer mode) and the idle timer, which banks a chain that
    // ran out.
    void Score(const StuntFrame::CarState& car, float step, bool trailer);
    // The multiplier's countdown and step, while points are being made.
    void StepMultiplier(float step);
    // A bonus or a break. False when an `add` bonus came outside a running chain.
    bool Take(HitPoint::HitPointType type, int p);
    // Points × multiplier out of the chain; the chain starts again.
    void Bank();

    // ---- events ----
    // A frame made points (after they were added), with the physics step.
    Event<float> pointsMade;
    // The multiplier stepped up (to `multiplier`).
    Event<> multiplierRaised;
    // A break; true when the chain had points to lose.
    Event<bool> broken;
    // A bonus was taken into the chain.
    Event<HitPoint::HitPointType> bonusTaken;
    // A bank of `value` coins; true when the chain had points.
    Event<int, bool> banked;

private:
    void Add(int p);
};

}  // namespace smk
