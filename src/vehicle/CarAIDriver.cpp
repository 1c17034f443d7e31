#include "vehicle/CarAIDriver.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "vehicle/CarController.h"
#include "vehicle/WaypointRoute.h"

namespace smk {

void CarAIDriver::OnEnable() {
    car_ = GetComponent<CarController>();
    if (!car_) car_ = GetComponentInParent<CarController>();
    if (CarController* car = car_.Get()) car->externalController = true;
}

void CarAIDriver::OnDisable() {
    if (CarController* car = car_.Get()) car->externalController = false;
}

bool CarAIDriver::Target(CarController& car, Vector3& target) {
    if (navigationMode == NavigationMode::ChaseTarget) {
        if (!targetChase) return false;
        target = targetChase->transform().position();
        return true;
    }
    WaypointRoute* route = waypointsContainer.Get();
    if (!route || route->count() == 0) return false;
    if (currentWaypointIndex < 0 || currentWaypointIndex >= route->count()) currentWaypointIndex = 0;
    target = route->waypoints[static_cast<size_t>(currentWaypointIndex)];
    const Vector3 flat = Vector3::ProjectOnPlane(target - car.transform().position(), Vector3::up);
    if (flat.Magnitude() < nextWaypointPassDistance) {
        const int next = route->Next(currentWaypointIndex);
        if (next < 0) return false;  // the end of an open route
        if (next <= currentWaypointIndex) ++lap;
        currentWaypointIndex = next;
        target = route->waypoints[static_cast<size_t>(next)];
    }
    return true;
}

float CarAIDriver::Avoidance(CarController& car) {
    obstacleAhead_ = false;
    if (!useRaycasts) return 0.0f;
    PhysicsWorld& world = PhysicsWorld::Of(engine());
    const Transform& t = car.transform();
    const Vector3 origin = t.position() + t.up() * kRayHeight + t.forward() * 1.0f;
    auto hits = [&](float angle) {
        const Vector3 dir = Quaternion::AngleAxis(angle, t.up()) * t.forward();
        RaycastHit hit;
        if (!world.Raycast(origin, dir, hit, raycastLength, obstacleLayers, QueryTriggerInteraction::Ignore))
            return false;
        return !(hit.rigidbody && hit.rigidbody == car.rigidbody());
    };
    float avoid = 0.0f;
    if (hits(-raycastAngle)) avoid += kAvoidSteer;
    if (hits(raycastAngle)) avoid -= kAvoidSteer;
    obstacleAhead_ = hits(0.0f);
    return avoid;
}

void CarAIDriver::FixedUpdate() {
    CarController* car = car_.Get();
    if (!car) return;
    car->externalController = true;
    Vector3 target;
    if (!Target(*car, target)) {
        car->throttleInput = 0.0f;
        car->brakeInput = car->speed() > 1.0f ? 1.0f : 0.0f;
        car->steerInput = 0.0f;
        return;
    }
    const Vector3 local = car->transform().InverseTransformPoint(target);
    const float angle = std::atan2(local.x, local.z) * Mathf::Rad2Deg;
    const float maxSteer = car->steerAngle > 0.0f ? car->steerAngle : 1.0f;
    float wanted = Mathf::Clamp(angle / maxSteer + Avoidance(*car), -1.0f, 1.0f);
    const float dt = engine().time().fixedDeltaTime();
    steer_ = smoothedSteer ? Mathf::MoveTowards(steer_, wanted, kSmoothSteerRate * dt) : wanted;
    car->steerInput = steer_;
    const bool sharp = std::fabs(angle) > kCornerSlowAngle && car->speed() > kCornerSpeed;
    const bool tooFast = car->speed() > maximumSpeed;
    const bool block = obstacleAhead_ && car->speed() > kCornerSpeed * 0.5f;
    car->throttleInput = (sharp || tooFast || block) ? 0.0f : 1.0f;
    car->brakeInput = (sharp || block) ? 0.5f : 0.0f;
    car->handbrakeInput = 0.0f;
}

}  // namespace smk
