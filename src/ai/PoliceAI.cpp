/*
 * Switches a police car between patrol, chase and wreck, with isChasing and life as the state.
 * Rams come in through OnCollisionEnter to Rammed, which opens a chase or wears the car down until
 * Disable ends it. MoveVehicle picks its aim by that state: the target car in a chase, the route
 * cursor's waypoint otherwise. ResetMaxSpeed is the way back from a wreck, as it refills life and
 * stops the smoke.
 */
#include "ai/PoliceAI.h"

#include "ai/TrafficManager.h"
#include "ai/TrafficSystem.h"
#include "ai/VehiclePhysics.h"
#include "ai/Waypoint.h"
#include "core/GameplaySceneManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/math/Random.h"
#include "engine/physics/Collision.h"
#include "engine/render/ParticleSystem.h"
#include "stunts/StuntManager.h"
#include "vehicle/CarController.h"
#include "vehicle/VehicleRegistry.h"

namespace smk {

void PoliceAI::GetTarget() {
    CarController* player = VehicleRegistry::Of(engine()).playerVehicle();
    target = player ? &player->gameObject() : nullptr;
}

void PoliceAI::ResetMaxSpeed() {
    if (carController) {
        Random& rng = engine().random();
        carController->Topspeed =
            isChasing ? rng.Range(kChaseMinSpeed, kChaseMaxSpeed) : rng.Range(kPatrolMinSpeed, kPatrolMaxSpeed);
        if (carController->engineSound) carController->engineSound->Play();
    }
    life = kFullLife;
    if (engineSmoke) engineSmoke->Stop();
    if (engineSmokeSound) engineSmokeSound->Stop();
}

void PoliceAI::SetChaseLook(bool on) {
    if (policeSirenSource) on ? policeSirenSource->Play() : policeSirenSource->Stop();
    if (sirenePivot) sirenePivot->SetActive(on);
    if (minimapPointer) minimapPointer->SetActive(on);
}

void PoliceAI::StartChase(GameObject* t) {
    // Set before ResetMaxSpeed, which reads it to choose the chase speeds over the patrol's.
    isChasing = true;
    target = t;
    ResetMaxSpeed();
    SetChaseLook(true);
    if (GameplaySceneManager::Instance) GameplaySceneManager::Instance->ManagePoliceChaseEffects(true);
}

void PoliceAI::Start() {
    if (GameplaySceneManager* scene = GameplaySceneManager::Instance) {
        Ref<PoliceAI> self(this);
        // Each spawn of a player car looks the target up again, so a chase moves on to the new
        // car. The callback holds a Ref and does nothing once this object is gone.
        spawnSub_ = scene->OnPlayerCarSpawn.Subscribe([self] {
            if (self) self->GetTarget();
        });
    }
    GetTarget();
    ResetMaxSpeed();
    StartCursor();
}

void PoliceAI::OnDestroy() {
    if (spawnSub_ >= 0 && GameplaySceneManager::Instance)
        GameplaySceneManager::Instance->OnPlayerCarSpawn.Unsubscribe(spawnSub_);
    spawnSub_ = -1;
}

void PoliceAI::FixedUpdate() { MoveVehicle(); }

void PoliceAI::MoveVehicle() {
    if (isChasing) {
        // Without a car to chase the drive is left as it was until the next target is set.
        if (target) DriveToward(target->transform().position());
        return;
    }
    if (Waypoint* w = TargetWaypoint()) DriveToward(w->transform().position());
}

void PoliceAI::OnCollisionEnter(const Collision& collision) {
    GameObject* other = collision.gameObject.Get();
    if (!other) return;
    if (CarController* car = other->GetComponentInParent<CarController>()) Rammed(&car->gameObject());
}

void PoliceAI::Rammed(GameObject* by) {
    // The first ram opens the chase, and StartChase refills life before this ram's damage: 30
    // becomes 20, the next ram leaves 10 and the third 0. A wreck hit again has too little life to
    // start a chase.
    if (!isChasing && life > kRamDamage) StartChase(by);
    // Read after the line above, so the opening ram already counts as part of a chase. A car that
    // is already wrecked reads false here and earns no second bonus.
    const bool wasChasing = isChasing;
    life -= kRamDamage;
    if (life <= 0) Disable(wasChasing);
}

void PoliceAI::Disable(bool wasChasing) {
    if (wasChasing) {
        if (StuntManager* stunts = StuntManager::Of(engine()))
            stunts->AddBonus({StuntBonusKind::Police, kWreckPoints, 0.0f});
    }
    if (carController) {
        carController->Topspeed = 0.f;
        if (carController->engineSound) carController->engineSound->Stop();
    }
    // Cleared before IsPlayerChased is asked below, or this car could count itself and keep the
    // chase effects on.
    isChasing = false;
    SetChaseLook(false);
    if (engineSmoke) engineSmoke->Play();
    if (engineSmokeSound) engineSmokeSound->Play();
    if (GameplaySceneManager::Instance) {
        TrafficManager* traffic = TrafficSystem::Instance ? TrafficSystem::Instance->manager.Get() : nullptr;
        GameplaySceneManager::Instance->ManagePoliceChaseEffects(traffic && traffic->IsPlayerChased());
    }
}

}  // namespace smk
