/*
 * Passes its type and points to the scoring, and does nothing in a scene without a StuntManager.
 */
#include "stunts/HitPoint.h"

#include "engine/core/Engine.h"
#include "stunts/StuntManager.h"

namespace smk {

void HitPoint::AddPointsVoid() {
    if (StuntManager* manager = StuntManager::Of(engine())) manager->BreakPoints(Type, AddPoints);
}

void HitPoint::Consume() {
    if (DisappearOnHit) gameObject().SetActive(false);
}

}  // namespace smk
