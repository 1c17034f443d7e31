/*
 * Clamps a surface's friction and bounce when it is made, and merges the values of two touching
 * surfaces into one contact value.
 */
#include "engine/physics/PhysicsMaterial.h"

#include <algorithm>

namespace smk {

PhysicsMaterial::PhysicsMaterial(std::string name, float dynamicFriction, float staticFriction, float bounciness)
    : name_(std::move(name)) {
    // Going through the setters applies their limits: a friction of -1 becomes 0 and a bounciness
    // of 1.5 becomes 1.
    SetDynamicFriction(dynamicFriction);
    SetStaticFriction(staticFriction);
    SetBounciness(bounciness);
}

float PhysicsMaterial::Combine(float a, PhysicsMaterialCombine modeA, float b, PhysicsMaterialCombine modeB) {
    // The enumeration is declared in rising rank, so the larger one wins.
    const PhysicsMaterialCombine mode = std::max(modeA, modeB);
    switch (mode) {
        case PhysicsMaterialCombine::Minimum: return std::min(a, b);
        case PhysicsMaterialCombine::Multiply: return a * b;
        case PhysicsMaterialCombine::Maximum: return std::max(a, b);
        case PhysicsMaterialCombine::Average: break;
    }
    return (a + b) * 0.5f;
}

}  // namespace smk
