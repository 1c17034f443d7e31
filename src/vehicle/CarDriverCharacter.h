#pragma once
// Animates the driver seated in a car from the car's state: the steering, reversing (looking
// back), gear changes and impacts. The car's driver placer hands it the seated figure's animator
// and switches it on. Animator parameters: float "Steer" (-1..1), bool "Reversing", triggers
// "ShiftGear" and "Impact".
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace smk {

class Animator;
class CarController;

class CarDriverCharacter : public Component {
public:
    static constexpr const char* kSteer = "Steer";
    static constexpr const char* kReversing = "Reversing";
    static constexpr const char* kShiftGear = "ShiftGear";
    static constexpr const char* kImpact = "Impact";
    static constexpr float kImpactSpeed = 6.0f;  // m/s of closing speed that jolts the driver

    Ref<Animator> animator;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnCollisionEnter(const Collision& collision) override;

private:
    Ref<CarController> car_;
    int gearSub_ = 0;
};

}  // namespace smk
