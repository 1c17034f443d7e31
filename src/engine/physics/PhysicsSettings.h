#pragma once
// World-wide physics settings. The defaults suit a car game at the engine's 0.02 s fixed step.
#include "engine/math/Vector3.h"

namespace smk {

struct PhysicsSettings {
    static constexpr float kStandardGravity = -9.81f;
    static constexpr float kDefaultBounceThreshold = 2.0f;
    static constexpr int kDefaultSolverIterations = 10;

    Vector3 gravity{0.0f, kStandardGravity, 0.0f};
    // Impacts slower than this (m/s) do not bounce, so resting bodies do not jitter.
    float bounceThreshold = kDefaultBounceThreshold;
    int solverIterations = kDefaultSolverIterations;
    // What QueryTriggerInteraction::UseGlobal means.
    bool queriesHitTriggers = true;
    // Whether rays hit the back faces of triangle meshes.
    bool queriesHitBackfaces = false;
};

}  // namespace smk
