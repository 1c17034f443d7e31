#include "stunts/CollectibleReward.h"

#include "engine/core/Engine.h"
#include "stunts/FracturableObject.h"
#include "stunts/StuntManager.h"

namespace smk {

void CollectibleReward::Awake() {
    prop_ = GetComponent<FracturableObject>();
    if (FracturableObject* prop = prop_.Get()) subscription_ = prop->OnFractureEvent.Subscribe([this] { Fractured(); });
}

void CollectibleReward::OnDestroy() {
    if (FracturableObject* prop = prop_.Get(); prop && subscription_ != 0) prop->OnFractureEvent.Unsubscribe(subscription_);
    subscription_ = 0;
}

void CollectibleReward::Fractured() {
    // The event is raised for every car that touches it; a broken collectible was taken.
    const FracturableObject* prop = prop_.Get();
    if (!prop || !prop->broken() || paid_ > 0) return;
    ++paid_;
    if (StuntManager* m = StuntManager::Of(engine())) m->BreakPoints(Type, Points);
}

}  // namespace smk
