#pragma once
// One wheel of a car as its controller sees it: the wheel collider, the model drawn at its pose,
// what the wheel does (steers, is driven, brakes, takes the handbrake) and its ground particles.
#include "engine/core/Ref.h"

namespace smk {

class GameObject;
class ParticleSystem;
class PhysicsMaterial;
class WheelCollider;

struct CarWheel {
    Ref<WheelCollider> collider;
    Ref<GameObject> model;
    bool steering = false;
    bool power = false;
    bool brake = true;
    bool handbrake = false;
    // Dust or smoke thrown up while the wheel slips more than its ground allows.
    Ref<ParticleSystem> groundParticles;

    // ---- worked out by the controller ----
    bool front = false;
    bool left = false;
    // m to the right of the car's centre line (negative on the left).
    float lateral = 0.0f;
    // Entry of the ground-friction table under the wheel (the default entry in the air).
    int groundIndex = 0;
    // The material the ground entry was last looked up for.
    const PhysicsMaterial* groundMaterial = nullptr;
    // The wheel collider's own damping rate; the ground's damp scales it.
    float baseDampingRate = 0.25f;
};

}  // namespace smk
