/*
 * Points the spring away from its target in LateUpdate and rescales its local z by the distance,
 * measured against the length and scale taken in Start. It deactivates itself when the carrier of
 * its far end is inactive.
 */
#include "environment/SpringVisualizer.h"

#include "engine/core/Transform.h"
#include "environment/SuspensionCarrier.h"

namespace smk {

// With a rest length of 0.4 and scale 1, a distance of 0.3 gives 0.75. A zero rest length, as when
// Start found no target, keeps the initial scale.
float SpringVisualizer::ScaleAt(float distance, float initDistance, float initScale) {
    return initDistance > 0.0f ? distance / initDistance * initScale : initScale;
}

void SpringVisualizer::Start() {
    if (const GameObject* t = SpringTarget.Get())
        _initDistance = Vector3::Distance(transform().position(), t->transform().position());
    _initScale = transform().localScale().z;
    SpringTargetVisualizer = SuspensionCarrierOf(SpringTarget.Get());
}

void SpringVisualizer::LateUpdate() {
    if (GameObject* carrier = SpringTargetVisualizer.Get(); carrier && !carrier->activeInHierarchy()) {
        gameObject().SetActive(false);
        return;
    }
    const GameObject* target = SpringTarget.Get();
    if (!target) return;
    const Vector3 away = transform().position() - target->transform().position();
    if (away.SqrMagnitude() > 0.0f) {
        transform().SetRotation(Quaternion::LookRotation(away));
        const Vector3 e = transform().localEulerAngles();
        transform().SetLocalEulerAngles({e.x, e.y, 0.0f});
    }
    const Vector3 s = transform().localScale();
    transform().SetLocalScale({s.x, s.y, ScaleAt(away.Magnitude(), _initDistance, _initScale)});
}

}  // namespace smk
