#include "environment/WheelSpeedBlur.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "vehicle/WheelCollider.h"

namespace smk {

bool WheelSpeedBlur::Blurred(float rpm) { return std::fabs(rpm) > kBlurRpm; }

void WheelSpeedBlur::Start() {
    wheels.clear();
    for (int i = 0; i < gameObject().childCount(); ++i) wheels.emplace_back(gameObject().GetChild(i));
    // One model: nothing to swap. None is outside the design and is left alone too.
    if (wheels.size() < 2) return;
    Show(false);
    StartRoutine(Check());
}

void WheelSpeedBlur::Show(bool blurred) {
    if (GameObject* sharp = wheels[0].Get()) sharp->SetActive(!blurred);
    if (GameObject* blur = wheels[1].Get()) blur->SetActive(blurred);
}

Routine WheelSpeedBlur::Check() {
    for (;;) {
        co_await WaitForSeconds(kCheckSeconds);
        if (const WheelCollider* w = wheelCollider.Get()) Show(Blurred(w->rpm()));
    }
}

}  // namespace smk
