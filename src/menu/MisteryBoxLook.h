#pragma once
// How the menu's mystery box moves, read from its animator's state every frame: idle it floats
// and turns slowly; opening it shakes harder and harder, bursts open in a flash of sparks, and the
// drawn content grows out of it turning on the spot until the prompt is accepted.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace smk {

class Animator;
class ParticleSystem;

class MisteryBoxLook : public Component {
public:
    // Seconds into the opening at which the box bursts, and how long its burst and the content's
    // growth take.
    static constexpr float kBurstAt = 3.2f;
    static constexpr float kBurstSeconds = 0.35f;
    static constexpr float kGrowSeconds = 0.6f;
    static constexpr float kIdleBob = 0.06f;          // m up and down
    static constexpr float kIdleTurnSpeed = 25.0f;    // degrees per second
    static constexpr float kOpenTurnSpeed = 40.0f;    // the content's turn, degrees per second
    static constexpr float kShakeAngle = 14.0f;       // degrees at the height of the shaking
    static constexpr float kShakeRate = 31.0f;        // radians per second

    Ref<Animator> animator;
    Ref<GameObject> box;  // the model that moves (a child of the container)
    Ref<ParticleSystem> burst;

    void LateUpdate() override;

    // The box model's scale at `t` seconds into the opening (1 until the burst, then 0).
    static float BoxScaleAt(float t);
    // The content's scale at `t` seconds into the opening (0 until the burst, then up to 1).
    static float ContentScaleAt(float t);

private:
    void Idle(float t);
    void Opening(float t);
    Vector3 rest_;
    bool hasRest_ = false;
    bool burstDone_ = false;
    float turn_ = 0.0f;
};

}  // namespace smk
