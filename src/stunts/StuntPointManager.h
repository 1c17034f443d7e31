#pragma once
// On every car template: feeds the player's own car's state to the scene's StuntManager every frame
// and reports the hit points the car touches. In an online drive the cars of other players (and any
// car that is not the local player's) leave the local scoring alone.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsLayers.h"
#include "vehicle/VehicleSettings.h"

namespace smk {

class CarController;
class GameplaySceneManager;
class HitPoint;
class NetworkView;
class StuntManager;

class StuntPointManager : public Component {
public:
    static constexpr float kDriftMinSpeed = 30.0f;  // km/h
    static constexpr int kForward = 1;
    // The ground below a car, never the car itself.
    static constexpr LayerMask kDefaultGroundCheckMask =
        PhysicsLayers::kDefaultRaycastLayers & ~LayerMask::FromLayer(VehicleSettings::kDefaultVehicleLayer);

    Ref<StuntManager> Manager;
    Ref<CarController> Controller;
    LayerMask GroundCheckMask = kDefaultGroundCheckMask;
    Ref<NetworkView> view;
    bool IsMultiplayer = false;

    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnDestroy() override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnTriggerEnter(Collider& other) override;

private:
    // True when this car may touch the local scoring this frame.
    bool Feeds() const;
    void GroundTest(StuntManager& m);
    void Hit(GameObject* other);

    // After a respawn or a swap the controller still reports the car as it was until its next
    // physics step; the feeder waits for that step rather than hand the old drift to the scoring.
    Ref<GameplaySceneManager> scene_;
    int chainBreakSub_ = 0;
    bool waitForStep_ = false;
    // One touch of a hit point counts once, even when several of the car's colliders meet it.
    Ref<HitPoint> lastHit_;
    int lastHitFrame_ = -1;
};

}  // namespace smk
