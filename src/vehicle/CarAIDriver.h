#pragma once
// Drives a car of the vehicle package for a race: it takes the car over (the controller's
// external controller) and writes its pedals and steering every physics step. Following way
// points, it aims at the current point of its route and moves on to the next one once within
// `nextWaypointPassDistance`; it slows for sharp turns. With `useRaycasts`, three rays ahead
// (straight, and `raycastAngle` degrees to each side, `raycastLength` long, against
// `obstacleLayers`) make it steer away from what they hit and brake for what is dead ahead.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/LayerMask.h"

namespace smk {

class CarController;
class GameObject;
class WaypointRoute;

class CarAIDriver : public Component {
public:
    enum class NavigationMode { FollowWaypoints, ChaseTarget };

    static constexpr float kSmoothSteerRate = 3.0f;   // steering travel per second when smoothed
    static constexpr float kAvoidSteer = 0.5f;        // steering added away from a side ray's hit
    static constexpr float kCornerSlowAngle = 35.0f;  // degrees to the target above which it lifts
    static constexpr float kCornerSpeed = 60.0f;      // km/h it slows to for such a turn
    static constexpr float kRayHeight = 0.6f;

    NavigationMode navigationMode = NavigationMode::FollowWaypoints;
    Ref<WaypointRoute> waypointsContainer;
    Ref<GameObject> targetChase;
    float nextWaypointPassDistance = 10.0f;
    bool smoothedSteer = false;
    bool useRaycasts = true;
    LayerMask obstacleLayers = LayerMask::Everything();
    float raycastLength = 5.0f;
    float raycastAngle = 10.0f;
    float maximumSpeed = 160.0f;  // km/h

    int currentWaypointIndex = 0;
    int lap = 0;
    bool obstacleAhead() const { return obstacleAhead_; }
    float steer() const { return steer_; }

    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

private:
    bool Target(CarController& car, Vector3& target);
    float Avoidance(CarController& car);

    Ref<CarController> car_;
    float steer_ = 0.0f;
    bool obstacleAhead_ = false;
};

}  // namespace smk
