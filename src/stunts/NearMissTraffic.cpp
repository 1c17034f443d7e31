/*
 * Sorts the object hit by the components on it or above it, then acts on the answer: a passed
 * police car takes up the chase itself, while a traffic car leaves it to the traffic manager.
 */
#include "stunts/NearMissTraffic.h"

#include "ai/PoliceAI.h"
#include "ai/TrafficManager.h"
#include "ai/VehiclePhysics.h"
#include "core/GameplaySceneManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace smk::NearMissTraffic {

Passed Classify(GameObject& hit) {
    VehiclePhysics* drive = hit.GetComponentInParent<VehiclePhysics>();
    if (!drive) return {};
    // Police is tested before Traffic because police cars carry the drive component too. The
    // second search finds a PoliceAI that sits on a different object from the drive.
    if (PoliceAI* police = drive->gameObject().GetComponent<PoliceAI>()) return {Kind::Police, police};
    if (PoliceAI* police = hit.GetComponentInParent<PoliceAI>()) return {Kind::Police, police};
    return {Kind::Traffic, {}};
}

void CallPolice(Engine& engine, const Passed& passed, GameObject& playerCar) {
    if (passed.kind == Kind::Police) {
        if (PoliceAI* police = passed.police.Get()) police->StartChase(&playerCar);
        return;
    }
    if (passed.kind != Kind::Traffic) return;
    // One time in two a pass of a traffic car calls the police.
    if (engine.random().Range(0, 2) != 1) return;
    GameplaySceneManager* scene = GameplaySceneManager::Instance;
    if (TrafficManager* traffic = scene ? scene->trafficManager.Get() : nullptr) traffic->StartPoliceChase(&playerCar);
}

}  // namespace smk::NearMissTraffic
