/*
 * Uses the active flag as the pool's only bookkeeping: Awake hides the sparks, and a hidden one
 * counts as free.
 */
#include "stunts/ObjectPoolingManager.h"

#include "engine/core/GameObject.h"

namespace smk {

void ObjectPoolingManager::Awake() {
    for (const Ref<GameObject>& spark : contactSparks)
        if (GameObject* g = spark.Get()) g->SetActive(false);
}

// Reserves nothing: until the caller shows the spark, another call returns the same one.
GameObject* ObjectPoolingManager::GetAvailableContactSpark() {
    for (const Ref<GameObject>& spark : contactSparks) {
        GameObject* g = spark.Get();
        if (g && !g->activeSelf()) return g;
    }
    return nullptr;
}

}  // namespace smk
