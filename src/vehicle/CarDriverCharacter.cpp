/*
 * Feeds the seated figure's animator from the car found above it: steering and reversing are
 * copied every frame, while gear changes and hard impacts fire one-off triggers.
 */
#include "vehicle/CarDriverCharacter.h"

#include "engine/physics/Collision.h"
#include "engine/render/Animator.h"
#include "vehicle/CarController.h"

namespace smk {

void CarDriverCharacter::OnEnable() {
    car_ = GetComponentInParent<CarController>();
    if (CarController* car = car_.Get()) {
        // The handler captures this component, so OnDisable has to remove it. It looks the
        // animator up at each event, so the animator may be assigned after this runs.
        gearSub_ = car->gearChanging.Subscribe([this](bool starting) {
            if (Animator* a = animator.Get(); a && starting) a->SetTrigger(kShiftGear);
        });
    }
}

void CarDriverCharacter::OnDisable() {
    if (CarController* car = car_.Get()) car->gearChanging.Unsubscribe(gearSub_);
    gearSub_ = 0;
}

void CarDriverCharacter::Update() {
    CarController* car = car_.Get();
    Animator* a = animator.Get();
    if (!car || !a) return;
    a->SetFloat(kSteer, car->inputs().steer);
    a->SetBool(kReversing, car->direction() < 0);
}

void CarDriverCharacter::OnCollisionEnter(const Collision& collision) {
    if (Animator* a = animator.Get(); a && collision.relativeVelocity.Magnitude() >= kImpactSpeed)
        a->SetTrigger(kImpact);
}

}  // namespace smk
