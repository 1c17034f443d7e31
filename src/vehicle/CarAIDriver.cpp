#include "vehicle/CarAIDriver.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "vehicle/CarController.h"
#include "vehicle/WaypointRoute.h"

namespace smk {

namespace {
// Below this speed (m/s) a car that asks to go counts as held up.
constexpr float kStuckSpeed = 1.0f;
// The speed error (m/s) that asks for the full pedal.
constexpr float kThrottleGain = 1.0f / 3.0f;
constexpr float kBrakeGain = 1.0f / 2.0f;
// Too fast by less than this (m/s) only lifts off.
constexpr float kBrakeDeadband = 1.0f;
// How far ahead (points, and metres beyond the braking distance) the corners are read.
constexpr int kCornersAhead = 8;
constexpr float kCornerHorizon = 40.0f;
// An obstacle is kept this far (m) from the car's nose.
constexpr float kObstacleGap = 3.0f;
constexpr float kCrawlSpeed = 2.0f;  // m/s it creeps round an obstacle at
// The throttle fades out from this drift angle (degrees) over the span.
constexpr float kSlideLiftStart = 6.0f;
constexpr float kSlideLiftSpan = 10.0f;

Vector3 Flat(const Vector3& v) { return {v.x, 0.0f, v.z}; }
}  // namespace

void CarAIDriver::OnEnable() {
    car_ = GetComponent<CarController>();
    if (!car_) car_ = GetComponentInParent<CarController>();
    if (CarController* car = car_.Get()) car->SetInputSource(this);
}

void CarAIDriver::OnDisable() {
    if (CarController* car = car_.Get()) car->ReleaseInputSource(this);
}

bool CarAIDriver::Passed(const CarController& car, const WaypointRoute& route, int i) const {
    const Vector3 p = Flat(car.transform().position());
    const Vector3 point = Flat(route.At(i));
    if ((point - p).Magnitude() < nextWaypointPassDistance) return true;
    const int before = route.Previous(i);
    if (before < 0) return false;
    // Past the line through the point that halves the corner (across the leg on a straight), so
    // a car that cuts the corner has passed it too.
    Vector3 across = (point - Flat(route.At(before))).Normalized();
    const int after = route.Next(i);
    if (after >= 0) across = across + (Flat(route.At(after)) - point).Normalized();
    return across.SqrMagnitude() > 1e-6f && Vector3::Dot(p - point, across) > 0.0f;
}

void CarAIDriver::Advance(const CarController& car, const WaypointRoute& route) {
    for (int guard = 0; guard < route.count() && Passed(car, route, currentWaypointIndex); ++guard) {
        const int next = route.Next(currentWaypointIndex);
        if (next < 0) return;
        if (next < currentWaypointIndex) ++lap;
        currentWaypointIndex = next;
    }
}

void CarAIDriver::Retarget(const CarController& car, const WaypointRoute& route) {
    int nearest = route.Nearest(car.transform().position());
    if (nearest < 0) return;
    // The nearest point may be one the car has just left: then the one after it.
    const int after = route.Next(nearest);
    if (after >= 0) {
        const Vector3 leg = Flat(route.At(after) - route.At(nearest));
        if (Vector3::Dot(Flat(car.transform().position() - route.At(nearest)), leg) > 0.0f) nearest = after;
    }
    if (nearest < currentWaypointIndex && currentWaypointIndex - nearest > route.count() / 2) ++lap;
    currentWaypointIndex = nearest;
    behindFor_ = 0.0f;
    ++retargets_;
}

Vector3 CarAIDriver::LookAheadPoint(const CarController& car, const WaypointRoute& route) const {
    const float look = std::max(minLookAhead, std::fabs(car.forwardSpeed()) * lookAheadTime);
    const Vector3 point = route.At(currentWaypointIndex);
    const float toPoint = Flat(point - car.transform().position()).Magnitude();
    const int next = route.Next(currentWaypointIndex);
    if (toPoint >= look || next < 0) return point;
    // Close to the point: aim along its outgoing leg, so the car turns in before it gets there.
    const Vector3 leg = route.At(next) - point;
    const float length = Flat(leg).Magnitude();
    if (length <= 0.0f) return point;
    return point + leg * (std::min(look - toPoint, length) / length);
}

float CarAIDriver::RouteSpeed(const CarController& car, const WaypointRoute& route) const {
    const float top = maximumSpeed * kKmhToMs;
    const float v = std::fabs(car.forwardSpeed());
    const float horizon = v * v / (2.0f * brakingDeceleration) + kCornerHorizon;
    float best = top;
    // Still in the arc round the point just passed: its corner's speed holds until out of it.
    const int passed = route.Previous(currentWaypointIndex);
    if (passed >= 0 && route.Next(passed) >= 0) {
        const float arc = 0.5f * Flat(route.At(currentWaypointIndex) - route.At(passed)).Magnitude();
        if (Flat(route.At(passed) - car.transform().position()).Magnitude() < arc) {
            best = std::min(best, std::sqrt(cornerGrip * route.CornerRadius(passed)));
        }
    }
    int i = currentWaypointIndex;
    float distance = Flat(route.At(i) - car.transform().position()).Magnitude();
    for (int k = 0; k < kCornersAhead && distance < horizon; ++k) {
        const int next = route.Next(i);
        // An open route ends standing at its last point.
        const float corner = next < 0 ? 0.0f : std::sqrt(cornerGrip * route.CornerRadius(i));
        const float room = std::max(0.0f, distance - nextWaypointPassDistance);
        best = std::min(best, std::sqrt(corner * corner + 2.0f * brakingDeceleration * room));
        if (next < 0) break;
        distance += Flat(route.At(next) - route.At(i)).Magnitude();
        i = next;
    }
    return best;
}

bool CarAIDriver::Aim(const CarController& car, float dt, Vector3& aim, float& speed) {
    if (navigationMode == NavigationMode::ChaseTarget) {
        if (!targetChase) return false;
        aim = targetChase->transform().position();
        speed = maximumSpeed * kKmhToMs;
        return true;
    }
    WaypointRoute* route = waypointsContainer.Get();
    if (!route || route->count() == 0) return false;
    if (currentWaypointIndex < 0 || currentWaypointIndex >= route->count()) currentWaypointIndex = 0;
    Advance(car, *route);
    const bool end = route->Next(currentWaypointIndex) < 0 &&
                     Flat(route->At(currentWaypointIndex) - car.transform().position()).Magnitude() <
                         nextWaypointPassDistance;
    if (end) return false;
    // A point left behind while driving on is a missed one.
    const Vector3 local = car.transform().InverseTransformPoint(route->At(currentWaypointIndex));
    const bool far = Flat(route->At(currentWaypointIndex) - car.transform().position()).Magnitude() >
                     nextWaypointPassDistance;
    const bool behind = local.z < 0.0f && far && !reversing();
    behindFor_ = behind ? behindFor_ + dt : 0.0f;
    if (behindFor_ >= missedTime) Retarget(car, *route);
    aim = LookAheadPoint(car, *route);
    speed = RouteSpeed(car, *route);
    return true;
}

CarAIDriver::Avoid CarAIDriver::Avoidance(const CarController& car) {
    Avoid avoid;
    obstacleAhead_ = false;
    if (!useRaycasts) return avoid;
    PhysicsWorld& world = PhysicsWorld::Of(engine());
    const Transform& t = car.transform();
    const Vector3 origin = t.position() + t.up() * kRayHeight + t.forward() * kRayForward;
    const float length = raycastLength + std::fabs(car.forwardSpeed()) * raycastLookAheadTime;
    const Rigidbody* own = car.rigidbody();
    // The share of the ray left free (1: nothing hit).
    auto obstacle = [&](const RaycastHit& hit) {
        return !(own && hit.rigidbody == own) && Vector3::Dot(hit.normal, t.up()) <= kGroundCosine;
    };
    auto clear = [&](float angle) {
        const Vector3 dir = Quaternion::AngleAxis(angle, t.up()) * t.forward();
        RaycastHit first;
        if (!world.Raycast(origin, dir, first, length, obstacleLayers, QueryTriggerInteraction::Ignore)) return 1.0f;
        if (obstacle(first)) return first.distance / length;
        // The road rising ahead (a crest, a ramp) hides what is beyond it and is no obstacle.
        if (!(own && first.rigidbody == own)) return 1.0f;
        // The nearest hit was the car itself: look past it (rarely needed).
        for (const RaycastHit& hit :
             world.RaycastAll(origin, dir, length, obstacleLayers, QueryTriggerInteraction::Ignore)) {
            if (obstacle(hit)) return hit.distance / length;
        }
        return 1.0f;
    };
    const float nearLeft = clear(-raycastAngle);
    const float nearRight = clear(raycastAngle);
    const float left = std::min(nearLeft, clear(-2.0f * raycastAngle));
    const float right = std::min(clear(2.0f * raycastAngle), nearRight);
    const float ahead = clear(0.0f);
    avoid.steer = kAvoidSteer * ((1.0f - left) - (1.0f - right));
    if (ahead < 1.0f) {
        obstacleAhead_ = true;
        // Round the side with more room.
        const float side = right >= left ? 1.0f : -1.0f;
        avoid.steer += side * 2.0f * kAvoidSteer * (1.0f - ahead);
    }
    // Slow to what stops short of anything in the car's path (the straight and the near rays).
    const float side = std::min(nearLeft, nearRight);
    const float path = std::min(ahead, side < 1.0f ? side * std::cos(raycastAngle * Mathf::Deg2Rad) : 1.0f);
    if (path < 1.0f) {
        const float gap = std::max(0.0f, path * length - kObstacleGap);
        avoid.speedLimit = std::max(gap > 0.0f ? kCrawlSpeed : 0.0f, std::sqrt(2.0f * brakingDeceleration * gap));
    }
    return avoid;
}

float CarAIDriver::SteerFor(const CarController& car, const Vector3& aim) const {
    const Vector3 local = car.transform().InverseTransformPoint(aim);
    const float alpha = std::atan2(local.x, local.z);
    if (std::fabs(alpha) > 0.5f * Mathf::PI) return alpha > 0.0f ? 1.0f : -1.0f;
    // Pure pursuit: the arc through the aim point from the rear axle's heading.
    const float distance = std::max(1.0f, std::sqrt(local.x * local.x + local.z * local.z));
    const float wheelAngle = std::atan(2.0f * car.wheelbase() * std::sin(alpha) / distance) * Mathf::Rad2Deg;
    return std::clamp(wheelAngle / std::max(car.maxSteerNow(), 1.0f), -1.0f, 1.0f);
}

bool CarAIDriver::Stuck(const CarController& car, float dt) {
    if (reverseLeft_ > 0.0f) {
        reverseLeft_ -= dt;
        if (reverseLeft_ <= 0.0f) {
            reverseLeft_ = 0.0f;
            if (WaypointRoute* route = waypointsContainer.Get();
                route && route->count() > 0 && navigationMode == NavigationMode::FollowWaypoints) {
                Retarget(car, *route);
            }
        }
        return reverseLeft_ > 0.0f;
    }
    // On a route there is nothing to wait for: standing still is being held up. A car held in
    // neutral (a race grid) waits for its start and is not stuck.
    const bool held = std::fabs(car.forwardSpeed()) < kStuckSpeed && !car.NGear();
    stuckFor_ = held ? stuckFor_ + dt : 0.0f;
    if (stuckFor_ < stuckTime) return false;
    stuckFor_ = 0.0f;
    reverseLeft_ = reverseTime;
    ++stuckRecoveries_;
    return true;
}

DriverInputs CarAIDriver::Pedals(const CarController& car, float speed) const {
    DriverInputs in;
    const float error = speed - car.forwardSpeed();
    in.throttle = std::clamp(error * kThrottleGain, 0.0f, 1.0f);
    if (error < -kBrakeDeadband) in.brake = std::clamp(-(error + kBrakeDeadband) * kBrakeGain, 0.0f, 1.0f);
    if (speed <= 0.0f) in.brake = car.forwardSpeed() > 0.5f ? 1.0f : 0.0f;
    return in;
}

DriverInputs CarAIDriver::NextInputs(const CarController& car, float dt) {
    Vector3 aim;
    float speed = 0.0f;
    if (!Aim(car, dt, aim, speed)) {
        targetSpeed_ = 0.0f;
        DriverInputs stop;
        stop.brake = car.speed() > 1.0f ? 1.0f : 0.0f;
        return stop;
    }
    const Avoid avoid = Avoidance(car);
    speed = std::min(speed, avoid.speedLimit);
    targetSpeed_ = speed / kKmhToMs;
    const float wanted = std::clamp(SteerFor(car, aim) + avoid.steer, -1.0f, 1.0f);
    if (Stuck(car, dt)) {
        // Backwards with the wheel the other way: the nose swings toward where it wants to go.
        steer_ = -wanted;
        DriverInputs back;
        back.brake = 1.0f;
        back.steer = steer_;
        return back;
    }
    steer_ = smoothedSteer ? Mathf::MoveTowards(steer_, wanted, kSmoothSteerRate * dt) : wanted;
    DriverInputs in = Pedals(car, speed);
    // A driver who feels the tail go eases off: the throttle fades out as the slide grows.
    in.throttle *= std::clamp(1.0f - (car.driftAngle() - kSlideLiftStart) / kSlideLiftSpan, 0.0f, 1.0f);
    // Still rolling backwards from reversing out: the throttle brakes it and drives off forward.
    if (car.direction() < 0) in = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    in.steer = steer_;
    return in;
}

}  // namespace smk
