#pragma once
// The arm or axle that carries a suspension part's far end: the independent arm among the
// object's parents, or failing that the rigid axle among them; null when neither.
#include "engine/core/GameObject.h"
#include "environment/IndependentVisualizer.h"
#include "environment/SolidAxleVisualizer.h"

namespace smk {

inline GameObject* SuspensionCarrierOf(const GameObject* part) {
    if (!part) return nullptr;
    if (auto* arm = part->GetComponentInParent<IndependentVisualizer>()) return &arm->gameObject();
    if (auto* axle = part->GetComponentInParent<SolidAxleVisualizer>()) return &axle->gameObject();
    return nullptr;
}

}  // namespace smk
