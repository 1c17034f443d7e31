#pragma once
// The driving scene's pool of collision sparks. The car controller takes the first spark that is
// not shown, moves it to the contact, plays it and shows it; a spark hides itself again when its
// effect is done (AutoDestroyAfterSeconds with Disable set), so an exhausted pool gives no spark.
#include <vector>
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "vehicle/IContactSparkPool.h"

namespace smk {

class ObjectPoolingManager : public Component, public IContactSparkPool {
public:
    std::vector<Ref<GameObject>> contactSparks;

    void Awake() override;
    GameObject* GetAvailableContactSpark() override;
};

}  // namespace smk
