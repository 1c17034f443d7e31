/*
 * Finds the wiper object by name at each call, keeping no reference.
 */
#include "core/CarNameHolder.h"

#include "engine/core/GameObject.h"

namespace smk {

void CarNameHolder::DisableWipers() {
    if (GameObject* wipers = gameObject().FindDeep(kWipersObjectName)) wipers->SetActive(false);
}

}  // namespace smk
