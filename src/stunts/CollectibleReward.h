#pragma once
// What a collectible holds: its bonus or mystery box, paid to the scene's stunt scoring when the
// collectible is taken. Only the local player's car takes one (FracturableObject), so another
// car passing through it pays nothing.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "stunts/HitPoint.h"

namespace smk {

class FracturableObject;

class CollectibleReward : public Component {
public:
    HitPoint::HitPointType Type = HitPoint::HitPointType::addInstant;
    int Points = HitPoint::kDefaultAddPoints;

    void Awake() override;
    void OnDestroy() override;

    int paid() const { return paid_; }

private:
    void Fractured();
    Ref<FracturableObject> prop_;
    int subscription_ = 0;
    int paid_ = 0;
};

}  // namespace smk
