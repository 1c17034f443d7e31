/*
 * Moves a car along the lanes of the TrafficSystem network. The cursor, curSeg and curWp, names
 * the waypoint to aim at; a routine checks it once a second, while the subclasses call DriveToward
 * from their physics step. DriveToward also times how long the car has been held up.
 * FindNeartestSegment starts afresh: it clears that time, sets the cursor to the waypoint nearest
 * a point, puts the car there and resets its speed.
 */
#include "ai/RouteFollower.h"

#include <algorithm>

#include "ai/TrafficSystem.h"
#include "ai/VehiclePhysics.h"
#include "ai/Waypoint.h"
#include "engine/core/Engine.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "vehicle/WheelCollider.h"

namespace smk {

Waypoint* RouteFollower::TargetWaypoint() const {
    return TrafficSystem::Instance ? TrafficSystem::Instance->WaypointAt(curSeg, curWp) : nullptr;
}

void RouteFollower::WaypointChecker() {
    TrafficSystem* net = TrafficSystem::Instance;
    Waypoint* target = TargetWaypoint();
    if (!net || !target) return;
    const Vector3 to = target->transform().position() - transform().position();
    const float d = to.Magnitude();
    // A waypoint the car has already passed, close behind it, counts as reached: steering back
    // round to it would circle it for as long as it stays inside the car's turning circle.
    const bool passed = d < kPassedShare * static_cast<float>(waypointThresh) &&
                        transform().InverseTransformDirection(to).z < 0.f;
    // With the default radius of 6 m, a waypoint counts as reached at under 6 m in any direction,
    // and at under 12 m when it lies behind the car.
    if (!(d < static_cast<float>(waypointThresh)) && !passed) return;
    // In a lane of four waypoints, index 3 has no successor, so the cursor goes to waypoint 0 of a
    // next lane.
    if (curWp + 1 < net->WaypointCount(curSeg)) {
        ++curWp;
    } else {
        curSeg = GetNextSegmentId();
        curWp = 0;
    }
}

int RouteFollower::GetNextSegmentId() {
    TrafficSystem* net = TrafficSystem::Instance;
    return net ? net->NextSegmentId(curSeg, engine().random()) : 0;
}

Routine RouteFollower::WaypointCheckerProcess() {
    for (;;) {
        co_await WaitForSeconds(kCheckInterval);
        WaypointChecker();
    }
}

void RouteFollower::StartCursor() { StartRoutine(WaypointCheckerProcess()); }

void RouteFollower::PlaceAt(const Vector3& wp) {
    Random& rng = engine().random();
    const float a = rng.Range(-kPlaceScatter, kPlaceScatter);
    const float b = rng.Range(-kPlaceScatter, kPlaceScatter);
    Transform& t = transform();
    t.SetPosition({wp.x + a, wp.y + kPlaceHeight, wp.z + b});
    Quaternion heading = t.rotation();
    // Faces the waypoint after the one the car was put at. With none, or one at almost the same
    // spot, the old heading stays.
    if (Waypoint* next = TrafficSystem::Instance->WaypointAt(curSeg, curWp + 1)) {
        const Vector3 look = next->transform().position() - t.position();
        if (look.SqrMagnitude() > kMinDirection * kMinDirection) heading = Quaternion::LookRotation(look);
    }
    // Keeps the yaw alone, since the look direction can tilt: the car sits 1 m above its waypoint.
    t.SetRotation(Quaternion::Euler(0.f, heading.eulerAngles().y, 0.f));
    // The body gets the same pose, so that physics and transform agree on where the car is.
    if (auto* body = GetComponent<Rigidbody>()) {
        body->SetPosition(t.position());
        body->SetRotation(t.rotation());
    }
}

void RouteFollower::FindNeartestSegment(const Vector3& pos) {
    stuck_ = 0.f;
    TrafficSystem* net = TrafficSystem::Instance;
    if (net && net->FindNearestWaypoint(pos, curSeg, curWp)) {
        if (Waypoint* w = TargetWaypoint()) PlaceAt(w->transform().position());
    }
    // Runs even when no waypoint was found, so a crashed car gets its drive back wherever it
    // stands.
    ResetMaxSpeed();
}

float RouteFollower::SteeringToward(const Transform& car, const Vector3& target) {
    Vector3 d = target - car.position();
    d = d.Magnitude() > kMinDirection ? d.Normalized() : Vector3::zero;
    // A target 3 m to the side and 4 m ahead gives 0.6; one straight ahead or straight behind
    // gives 0.
    return std::clamp(car.InverseTransformDirection(d).x, -1.f, 1.f);
}

// Needs a controller, which DriveToward has checked before the call.
void RouteFollower::TrackProgress() {
    const Rigidbody* body = carController->body.Get();
    const bool hasDrive = carController->Topspeed > 0.f;
    const float speed = body ? body->velocity().Magnitude() * VehiclePhysics::kMsToKmh : 0.f;
    // A single step at 3 km/h or more, or without drive, sets the time back to zero, so IsStuck
    // needs an unbroken 20 s.
    stuck_ = hasDrive && speed < kStuckSpeed ? stuck_ + engine().time().fixedDeltaTime() : 0.f;
}

void RouteFollower::DriveToward(const Vector3& target) {
    if (!carController) return;
    TrackProgress();
    carController->ApplySteeringAngle(SteeringToward(transform(), target));
    carController->ApplyDrive(1.f);
}

namespace {
// The wheel set-up of the original traffic cars.
constexpr float kWheelMass = 200.f;
constexpr float kWheelDampingRate = 0.8f;
constexpr JointSpring kSpring{65000.f, 2500.f, 0.5f};
constexpr WheelFrictionCurve kForward{0.3f, 1.f, 0.8f, 0.75f, 2.5f};
constexpr WheelFrictionCurve kSideways{0.2f, 1.f, 0.65f, 1.f, 1.5f};
}  // namespace

void RouteFollower::SetupWheelCollider() {
    for (WheelCollider* w : gameObject().GetComponentsInChildren<WheelCollider>(true)) {
        w->mass = kWheelMass;
        w->wheelDampingRate = kWheelDampingRate;
        w->suspensionSpring = kSpring;
        w->forwardFriction = kForward;
        w->sidewaysFriction = kSideways;
    }
}

}  // namespace smk
