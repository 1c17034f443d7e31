#pragma once
// Keeps the driving scene's AI population around the player's car: ten traffic cars and three
// police cars, made once shortly after the scene starts on the waypoint network near the player,
// then each put back near the player whenever it has fallen more than 400 m behind. No car is made
// or destroyed after that. Traffic and police are the local game's own: in a room nothing of
// them exists, so nothing of them can differ between the players.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsLayers.h"

namespace smk {

class GameObject;
class RouteFollower;
class Template;

class TrafficManager : public Component {
public:
    static constexpr const char* kTrafficTemplatePrefix = "Traffic/TrafficCar";
    static constexpr const char* kPoliceTemplatePrefix = "Police/PoliceCar";
    static constexpr int kTrafficCount = 10;
    static constexpr int kPoliceCount = 3;
    static constexpr float kSpawnRadius = 400.f;  // m
    static constexpr float kChaseRadius = 200.f;  // m: a chasing car comes back closer
    static constexpr float kSpawnLift = 5.f;      // m above the player that spawn rays start
    // The spawn ray reaches down to the world's zero height and this much below it, so that flat
    // ground at exactly zero (the open map's) is hit rather than grazed at the ray's very end.
    static constexpr float kRayMargin = 1.f;
    static constexpr float kMinDirection = 1e-5f;
    static constexpr double kStartDelay = 0.5;
    static constexpr double kSpawnInterval = 0.2;
    static constexpr double kSettleDelay = 5.0;
    static constexpr double kFirstCheckDelay = 3.0;
    static constexpr double kCheckInterval = 0.25;
    static constexpr double kCycleRest = 3.0;

    int NumberOfTrafficVehiclesInResources = 0;
    int NumberOfPoliceVehiclesInResources = 0;
    Ref<GameObject> TrafficVehicleContainer;
    Ref<GameObject> PoliceVehicleContainer;
    std::vector<Ref<GameObject>> TrafficVehiclesObjects;
    std::vector<Ref<GameObject>> PoliceVehiclesObjects;
    std::shared_ptr<Template> policeMiniMapPointerTemplate;
    LayerMask HitLayerMask = PhysicsLayers::kDefaultRaycastLayers;

    // A spawn point around the player's car (the origin when there is none).
    Vector3 HitPositionInsideCircle(float r);
    // The first police car in slot order that is not chasing starts chasing `t`.
    void StartPoliceChase(GameObject* t);
    bool IsPlayerChased() const;
    // One re-placement check of a car: moved near the player when farther than 400 m away, or
    // when it has been stuck (RouteFollower::IsStuck) with its drive on.
    void CheckDistance(GameObject* car, float radius);

    void Start() override;

private:
    Routine ManageSpawn();
    Routine ReplaceForever();
    // Builds "<prefix>k" for a k drawn from the template count and puts it on the network.
    GameObject* SpawnOne(const char* prefix, int templates, GameObject* container);
    GameObject* PlayerCar() const;
    Vector3 FlatDirection();
};

}  // namespace smk
