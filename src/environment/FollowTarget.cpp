/*
 * Moves the object to its target's position on each update; the lookup writes the player's car
 * into the empty target reference, so later calls reuse it.
 */
#include "environment/FollowTarget.h"

#include "engine/core/Engine.h"
#include "vehicle/CarController.h"
#include "vehicle/VehicleRegistry.h"

namespace smk {

GameObject* FollowedObject(Engine& engine, Ref<GameObject>& target) {
    if (!target)
        if (CarController* car = VehicleRegistry::Of(engine).playerVehicle()) target = &car->gameObject();
    return target.Get();
}

void FollowTarget::Update() {
    if (GameObject* t = FollowedObject(engine(), Target)) transform().SetPosition(t->transform().position());
}

}  // namespace smk
