/*
 * Casts one ray down from the object's own position and takes only the height of the hit; a miss
 * leaves the object where it was.
 */
#include "stunts/MoveObjectToGround.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace smk {

bool MoveObjectToGround::MoveToGround() {
    Vector3 p = transform().position();
    auto hit = PhysicsWorld::Of(engine()).Raycast(p, Vector3::down, kReach, layerMask, QueryTriggerInteraction::Ignore);
    if (!hit) return false;
    p.y = hit->point.y;
    transform().SetPosition(p);
    return true;
}

}  // namespace smk
