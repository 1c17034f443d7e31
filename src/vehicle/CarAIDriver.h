#pragma once
// Drives a car of the vehicle package: while enabled it is the car's input source and hands it
// pedals and steering every physics step. Following way points, it steers for a point ahead on
// its route (pure pursuit), holds `maximumSpeed` on the straights and brakes in time for the
// corners ahead (each corner's speed from its radius and `cornerGrip`, the braking from
// `brakingDeceleration`). It moves on to the next point once within `nextWaypointPassDistance` or
// past it; a point it has missed (behind the car for `missedTime`) makes it take the nearest point
// of the route ahead instead. Held up for `stuckTime` (asking to go, not moving), it reverses out
// for `reverseTime` with the wheel turned the other way. With `useRaycasts`, rays ahead (straight,
// and `raycastAngle` and twice that to each side, `raycastLength` plus `raycastLookAheadTime` of
// travel long, against `obstacleLayers`) steer it round what they hit and slow it for what is dead
// ahead. In chase mode it aims at `targetChase` instead of a route.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/LayerMask.h"
#include "vehicle/DriverInputs.h"

namespace smk {

class CarController;
class GameObject;
class WaypointRoute;

class CarAIDriver : public Component, public IDriverInputSource {
public:
    enum class NavigationMode { FollowWaypoints, ChaseTarget };

    static constexpr float kSmoothSteerRate = 3.0f;  // steering travel per second when smoothed
    static constexpr float kAvoidSteer = 0.6f;       // steering away from a side ray's hit at contact
    static constexpr float kRayHeight = 0.6f;        // m above the car's origin
    static constexpr float kRayForward = 1.5f;       // m ahead of the car's origin the rays start
    // Rays that meet a face this level (cosine to the car's up) met a ground or a ramp, not an obstacle.
    static constexpr float kGroundCosine = 0.7f;
    static constexpr float kKmhToMs = 1.0f / 3.6f;

    NavigationMode navigationMode = NavigationMode::FollowWaypoints;
    Ref<WaypointRoute> waypointsContainer;
    Ref<GameObject> targetChase;
    float nextWaypointPassDistance = 10.0f;
    bool smoothedSteer = false;
    bool useRaycasts = true;
    LayerMask obstacleLayers = LayerMask::Everything();
    float raycastLength = 5.0f;
    float raycastLookAheadTime = 1.0f;  // s of travel added to the rays' length
    float raycastAngle = 10.0f;
    float maximumSpeed = 160.0f;        // km/h
    float cornerGrip = 6.5f;            // m/s² of sideways pull it drives corners with
    float brakingDeceleration = 6.0f;   // m/s² it plans its braking with
    float lookAheadTime = 0.6f;         // s of travel to the point it steers for
    float minLookAhead = 7.0f;          // m
    float missedTime = 0.4f;            // s a point may stay behind the car before it is given up
    float stuckTime = 2.0f;             // s of asking to go without moving before reversing out
    float reverseTime = 1.6f;           // s of reversing out

    int currentWaypointIndex = 0;
    int lap = 0;
    bool obstacleAhead() const { return obstacleAhead_; }
    float steer() const { return steer_; }
    float targetSpeed() const { return targetSpeed_; }  // km/h of the last step
    bool reversing() const { return reverseLeft_ > 0.0f; }
    int retargets() const { return retargets_; }
    int stuckRecoveries() const { return stuckRecoveries_; }

    DriverInputs NextInputs(const CarController& car, float dt) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Avoid {
        float steer = 0.0f;
        float speedLimit = 1.0e6f;  // m/s
    };
    bool Aim(const CarController& car, float dt, Vector3& aim, float& speed);
    void Advance(const CarController& car, const WaypointRoute& route);
    bool Passed(const CarController& car, const WaypointRoute& route, int i) const;
    void Retarget(const CarController& car, const WaypointRoute& route);
    Vector3 LookAheadPoint(const CarController& car, const WaypointRoute& route) const;
    float RouteSpeed(const CarController& car, const WaypointRoute& route) const;
    Avoid Avoidance(const CarController& car);
    float SteerFor(const CarController& car, const Vector3& aim) const;
    bool Stuck(const CarController& car, float dt);
    DriverInputs Pedals(const CarController& car, float speed) const;

    Ref<CarController> car_;
    float steer_ = 0.0f;
    float targetSpeed_ = 0.0f;
    bool obstacleAhead_ = false;
    float behindFor_ = 0.0f;
    float stuckFor_ = 0.0f;
    float reverseLeft_ = 0.0f;
    int retargets_ = 0;
    int stuckRecoveries_ = 0;
};

}  // namespace smk
