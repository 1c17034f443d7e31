#pragma once
// The driver of a police car. It patrols the waypoint network like traffic; rammed by the player
// (or asked by a near miss) it chases the player's car head-on at 60 to 80 km/h with its siren,
// flashing lights and mini-map pointer. Three rams put a chasing car out of action for a bonus of
// 2500 stunt points; it then smokes without drive until the spawner puts it back on the network.
#include "ai/RouteFollower.h"
#include "engine/core/Event.h"

namespace smk {

class AudioSource;
class GameObject;
class ParticleSystem;

class PoliceAI : public RouteFollower {
public:
    static constexpr float kPatrolMinSpeed = 20.f;  // km/h
    static constexpr float kPatrolMaxSpeed = 30.f;
    static constexpr float kChaseMinSpeed = 60.f;
    static constexpr float kChaseMaxSpeed = 80.f;
    static constexpr int kFullLife = 30;
    static constexpr int kRamDamage = 10;
    static constexpr int kWreckPoints = 2500;

    Ref<GameObject> target;
    bool isChasing = false;
    int life = kFullLife;
    Ref<AudioSource> policeSirenSource;
    Ref<ParticleSystem> engineSmoke;
    Ref<AudioSource> engineSmokeSound;
    Ref<GameObject> sirenePivot;
    Ref<GameObject> minimapPointer;

    // The player's car (the vehicle controller's player vehicle), or none.
    void GetTarget();
    void SetTarget(GameObject* t) { target = t; }
    void ResetMaxSpeed() override;
    void StartChase(GameObject* t);
    void MoveVehicle();
    bool disabled() const { return !isChasing && life <= 0; }

    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    void OnCollisionEnter(const Collision& collision) override;

private:
    void Rammed(GameObject* by);
    void Disable(bool wasChasing);
    void SetChaseLook(bool on);

    Event<>::Id spawnSub_ = -1;
};

}  // namespace smk
