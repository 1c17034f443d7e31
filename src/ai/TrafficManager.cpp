/*
 * Fills and tends the AI car slots from one routine, ManageSpawn. SpawnOne builds a car and has
 * its RouteFollower snap to the network near a point from HitPositionInsideCircle. The endless
 * loop that follows calls CheckDistance, which uses the same snap to bring a car back.
 * StartPoliceChase and IsPlayerChased search the police slots, so they find nothing until those
 * are filled.
 */
#include "ai/TrafficManager.h"

#include <string>

#include "ai/PoliceAI.h"
#include "ai/RouteFollower.h"
#include "core/GameplaySceneManager.h"
#include "engine/core/Engine.h"
#include "engine/math/Random.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/resources/Resources.h"
#include "hud/MiniMapFollowPlayer.h"
#include "hud/MiniMapManager.h"
#include "vehicle/CarController.h"
#include "vehicle/VehicleRegistry.h"

namespace smk {

void TrafficManager::Start() { StartRoutine(ManageSpawn()); }

GameObject* TrafficManager::PlayerCar() const {
    CarController* car = VehicleRegistry::Of(engine()).playerVehicle();
    return car ? &car->gameObject() : nullptr;
}

Vector3 TrafficManager::FlatDirection() {
    const Vector2 p = engine().random().InsideUnitCircle();
    // Zero when the drawn point is almost at the centre, where there is no direction to normalise.
    return p.Magnitude() > kMinDirection ? Vector3{p.Normalized().x, 0.f, p.Normalized().y} : Vector3::zero;
}

// The point need not lie on a road, as the callers here snap it to the nearest waypoint. For r =
// 400 the first try lies 200 to 400 m out.
Vector3 TrafficManager::HitPositionInsideCircle(float r) {
    GameObject* player = PlayerCar();
    if (!player) return Vector3::zero;
    const Vector3 d1 = FlatDirection();
    const float s = engine().random().Range(r / 2.f, r);
    const Vector3 d2 = FlatDirection();
    const Vector3 at = player->transform().position();
    const Vector3 c{at.x + d1.x * s, at.y + kSpawnLift, at.z + d1.z * s};
    // Fails when the first direction was zero: the point is then just 5 m above the player.
    if (Vector3::Distance(c, at) > r / 2.f) {
        // With the player at height 10 the ray starts at 15 and is 16 long, so it ends at -1.
        if (auto hit = PhysicsWorld::Of(engine()).Raycast(c, Vector3::down, at.y + kSpawnLift + kRayMargin, HitLayerMask))
            return hit->point;
    }
    // Without a ground hit the second direction is used at twice the radius, 800 m for r = 400.
    return {at.x + d2.x * 2.f * r, at.y + kSpawnLift, at.z + d2.z * 2.f * r};
}

void TrafficManager::StartPoliceChase(GameObject* t) {
    for (const auto& car : PoliceVehiclesObjects) {
        PoliceAI* police = car ? car->GetComponent<PoliceAI>() : nullptr;
        if (!police || police->isChasing) continue;
        police->StartChase(t);
        return;
    }
}

bool TrafficManager::IsPlayerChased() const {
    for (const auto& car : PoliceVehiclesObjects) {
        PoliceAI* police = car ? car->GetComponent<PoliceAI>() : nullptr;
        if (police && police->isChasing) return true;
    }
    return false;
}

GameObject* TrafficManager::SpawnOne(const char* prefix, int templates, GameObject* container) {
    const int k = templates > 1 ? engine().random().Range(0, templates) : 0;
    auto t = Resources::Of(engine()).LoadTemplate(prefix + std::to_string(k));
    if (!t) {
        // ManageSpawn ends on a null car, so one missing template also cancels the later cars and
        // the distance checks.
        engine().log().Info(std::string("No AI car template ") + prefix + std::to_string(k) + "; traffic stops here");
        return nullptr;
    }
    GameObject* car = t->Instantiate(engine(), Vector3::zero, Quaternion::identity);
    if (!car) return nullptr;
    if (auto* driver = car->GetComponent<RouteFollower>()) driver->FindNeartestSegment(HitPositionInsideCircle(kSpawnRadius));
    if (container) car->SetParent(container);
    return car;
}

Routine TrafficManager::ManageSpawn() {
    co_await WaitForEndOfFrame();
    // Online, every player would meet cars the others do not see: a room drives without them.
    // (Asked after the first frame, when the scene's manager has read whether it is online.)
    if (GameplaySceneManager::Instance && GameplaySceneManager::Instance->IsMultiplayerEnabled) co_return;
    co_await WaitForSeconds(kStartDelay);
    // Sized once up front. The loops further down hold an iterator across co_await, so resizing a
    // slot vector while the routine waits would leave it dangling.
    TrafficVehiclesObjects.assign(kTrafficCount, nullptr);
    for (int i = 0; i < kTrafficCount; ++i) {
        GameObject* car = SpawnOne(kTrafficTemplatePrefix, NumberOfTrafficVehiclesInResources, TrafficVehicleContainer.Get());
        if (!car) co_return;
        TrafficVehiclesObjects[static_cast<size_t>(i)] = car;
        co_await WaitForSeconds(kSpawnInterval);
    }
    PoliceVehiclesObjects.assign(kPoliceCount, nullptr);
    for (int j = 0; j < kPoliceCount; ++j) {
        GameObject* car = SpawnOne(kPoliceTemplatePrefix, NumberOfPoliceVehiclesInResources, PoliceVehicleContainer.Get());
        if (!car) co_return;
        PoliceVehiclesObjects[static_cast<size_t>(j)] = car;
        if (policeMiniMapPointerTemplate) {
            GameObject* pointer = policeMiniMapPointerTemplate->Instantiate(engine(), PoliceVehicleContainer.Get());
            if (pointer) {
                // Hidden until SetChaseLook shows it for a chase.
                pointer->SetActive(false);
                if (auto* police = car->GetComponent<PoliceAI>()) police->minimapPointer = pointer;
                // The marker follows its own police car; the mini-map draws it among the police.
                if (auto* follow = pointer->GetComponent<MiniMapFollowPlayer>()) {
                    follow->SetTarget(car);
                    if (MiniMapManager::Instance) MiniMapManager::Instance->RegisterPolicePointer(follow);
                }
            }
        }
        co_await WaitForSeconds(kSpawnInterval);
    }
    co_await WaitForSeconds(kSettleDelay);
    co_await WaitForSeconds(kFirstCheckDelay);
    for (;;) {
        // One car per quarter second spreads the work: thirteen cars take 3.25 s, and with the
        // rest a round lasts about 6.25 s.
        for (const auto& car : TrafficVehiclesObjects) {
            co_await WaitForSeconds(kCheckInterval);
            CheckDistance(car.Get(), kSpawnRadius);
        }
        co_await WaitForEndOfFrame();
        for (const auto& car : PoliceVehiclesObjects) {
            co_await WaitForSeconds(kCheckInterval);
            // Looked up after the wait, since a chase can begin or end during it.
            PoliceAI* police = car ? car->GetComponent<PoliceAI>() : nullptr;
            CheckDistance(car.Get(), police && police->isChasing ? kChaseRadius : kSpawnRadius);
        }
        co_await WaitForSeconds(kCycleRest);
    }
}

void TrafficManager::CheckDistance(GameObject* car, float radius) {
    GameObject* player = PlayerCar();
    auto* driver = car ? car->GetComponent<RouteFollower>() : nullptr;
    if (!driver || !player) return;
    // The trigger is 400 m for every car. The radius argument sets only how close the car comes
    // back, usually 100 to 200 m for a chasing one.
    const bool far = Vector3::Distance(player->transform().position(), car->transform().position()) > kSpawnRadius;
    // A wrecked car has no drive, so it gathers no stuck time and distance is what brings it back.
    if (far || driver->IsStuck()) driver->FindNeartestSegment(HitPositionInsideCircle(radius));
}

}  // namespace smk
