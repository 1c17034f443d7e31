/*
 * Poses the box model and the drawn content each frame as a function of the seconds spent in the
 * animator's current state. LateUpdate picks Opening while the opening state plays and Idle
 * otherwise. Both work from the same rest position and turn angle, so the box goes into its
 * shaking from the angle it had reached.
 */
#include "menu/MisteryBoxLook.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "menu/MainMenuManager.h"

namespace smk {

namespace {
constexpr float kTwoPi = 6.2831853f;
constexpr float kIdleBobPeriod = 2.4f;  // s
constexpr float kBurstSwell = 0.35f;    // the box swells this much before it bursts
float Smooth(float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    return x * x * (3.0f - 2.0f * x);
}
}  // namespace

float MisteryBoxLook::BoxScaleAt(float t) {
    if (t < kBurstAt) return 1.0f;
    const float k = (t - kBurstAt) / kBurstSeconds;
    if (k >= 1.0f) return 0.0f;
    // The swell multiplies the shrink: a quarter of the way through, the scale is about 1.25 x
    // 0.84 = 1.05, and halfway it is 1.35 x 0.5 = 0.675.
    return (1.0f + kBurstSwell * std::sin(k * kTwoPi / 2.0f)) * (1.0f - Smooth(k));
}

float MisteryBoxLook::ContentScaleAt(float t) {
    if (t < kBurstAt) return 0.0f;
    return Smooth((t - kBurstAt) / kGrowSeconds);
}

void MisteryBoxLook::LateUpdate() {
    const Animator* a = animator.Get();
    GameObject* model = box.Get();
    if (!a || !model) return;
    // The rest position is taken once, before the first move; reading it again later would add
    // each frame's bob to the last.
    if (!hasRest_) {
        rest_ = model->transform().localPosition();
        hasRest_ = true;
    }
    const AnimatorStateInfo state = a->GetCurrentAnimatorStateInfo(0);
    const float t = state.normalizedTime * state.length;
    if (state.IsName(MainMenuManager::kOpeningMisteryBoxState)) {
        Opening(t);
    } else {
        // Leaving the opening state rearms the burst for the next box.
        burstDone_ = false;
        Idle(t);
    }
}

void MisteryBoxLook::Idle(float t) {
    GameObject* model = box.Get();
    turn_ = std::fmod(turn_ + kIdleTurnSpeed * engine().time().deltaTime(), 360.0f);
    // An opening ends with the box at scale 0, so idling has to restore it.
    model->transform().SetLocalScale(Vector3::one);
    model->transform().SetLocalPosition(rest_ + Vector3(0.0f, kIdleBob * std::sin(t * kTwoPi / kIdleBobPeriod), 0.0f));
    model->transform().SetLocalEulerAngles({0.0f, turn_, 0.0f});
}

void MisteryBoxLook::Opening(float t) {
    GameObject* model = box.Get();
    // The shaking grows from nothing to its height just before the burst.
    const float grow = Smooth(t / kBurstAt);
    const float wobble = kShakeAngle * grow * std::sin(t * kShakeRate);
    const float tilt = kShakeAngle * grow * std::cos(t * kShakeRate * 0.7f);
    model->transform().SetLocalPosition(rest_ + Vector3(0.0f, kIdleBob * grow, 0.0f));
    model->transform().SetLocalEulerAngles({tilt, turn_, wobble});
    model->transform().SetLocalScale(Vector3::one * BoxScaleAt(t));
    // A frame rarely lands exactly on the burst time, so any later one counts and the flag keeps
    // the sparks to one play per opening.
    if (t >= kBurstAt && !burstDone_) {
        burstDone_ = true;
        if (ParticleSystem* fx = burst.Get()) fx->Play();
    }
    const MainMenuManager* menu = MainMenuManager::Instance;
    GameObject* content = menu ? menu->MisteryBoxContentPreview.Get() : nullptr;
    if (!content) return;
    const float turn = std::fmod(std::max(0.0f, t - kBurstAt) * kOpenTurnSpeed, 360.0f);
    // The floor keeps the content's scale just above zero until the burst, when it starts to grow.
    content->transform().SetLocalScale(Vector3::one * std::max(ContentScaleAt(t), 1e-3f));
    content->transform().SetLocalEulerAngles({0.0f, 180.0f + turn, 0.0f});
}

}  // namespace smk
