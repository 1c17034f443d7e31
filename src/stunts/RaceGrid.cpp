/*
 * Brings a car to rest, or strips a copied car of the components meant for the player's.
 */
#include "stunts/RaceGrid.h"

#include "core/SetupBehaviour.h"
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "stunts/NearMissManager.h"
#include "stunts/OutOfMapRespawn.h"
#include "vehicle/CarController.h"

namespace smk::RaceGrid {

void Freeze(CarController& car) {
    car.Halt();
    Rigidbody* body = car.rigidbody();
    if (!body) return;
    // The velocities are cleared while the body is kinematic, so it returns to the simulation at
    // rest.
    body->SetKinematic(true);
    body->SetVelocity(Vector3::zero);
    body->SetAngularVelocity(Vector3::zero);
    body->SetKinematic(false);
}

void MakeOpponent(Engine& engine, GameObject& car) {
    // DestroyImmediate has the components gone before this function returns; a car lacking one of
    // them is simply left as it is.
    if (auto* setup = car.GetComponent<SetupBehaviour>()) engine.DestroyImmediate(setup);
    if (auto* nearMiss = car.GetComponent<NearMissManager>()) engine.DestroyImmediate(nearMiss);
    if (auto* respawn = car.GetComponent<OutOfMapRespawn>()) engine.DestroyImmediate(respawn);
}

}  // namespace smk::RaceGrid
