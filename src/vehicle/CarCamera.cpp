/*
 * Keeps a camera placed relative to one target car. Awake takes the target from the vehicle
 * registry, and LateUpdate settles the mode from the two switches before handing the car to one
 * follow routine, which writes this object's position and rotation. Smoothed modes start from the
 * transform's last position, so that position is state carried between frames, as are the heading,
 * the fixed point and the circling angle. Only the view from behind is tested against the world.
 */
#include "vehicle/CarCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "vehicle/CarController.h"
#include "vehicle/ICarCameraValues.h"
#include "vehicle/TouchInputRecord.h"
#include "vehicle/VehicleRegistry.h"

namespace smk {

// The subscription reports later changes only, so a player vehicle already registered is picked up
// at the end. The handler reads the switch at each event, so it can be flipped at run time without
// subscribing again.
void CarCamera::Awake() {
    camera_ = GetComponent<Camera>();
    VehicleRegistry& registry = VehicleRegistry::Of(engine());
    playerSub_ = registry.playerVehicleChanged.Subscribe([this] {
        if (!followPlayerVehicle) return;
        if (CarController* car = VehicleRegistry::Of(engine()).playerVehicle()) SetTarget(car);
    });
    if (followPlayerVehicle && registry.playerVehicle()) SetTarget(registry.playerVehicle());
}

// The handler captures this component, so it must not outlive it.
void CarCamera::OnDestroy() { VehicleRegistry::Of(engine()).playerVehicleChanged.Unsubscribe(playerSub_); }

// Snaps the heading to the new car, so the view does not swing round from the previous car's
// direction. Null clears the target and leaves distance, height and heading as they were.
void CarCamera::SetTarget(CarController* car) {
    target_ = car;
    fixedPlaced_ = false;
    if (!car) return;
    heading_ = car->transform().eulerAngles().y;
    if (!TPSAutoFocus) return;
    if (const ICarCameraValues* values = car->GetComponent<ICarCameraValues>()) {
        TPSDistance = values->cameraDistance();
        TPSHeight = values->cameraHeight();
    }
}

bool CarCamera::Offered(CameraMode mode) const {
    switch (mode) {
        case CameraMode::Fixed:
            return useFixedCamera;
        case CameraMode::Cinematic:
            return useCinematicCamera;
        default:
            return true;
    }
}

// Four tries cover every mode, and TPS and Top are always on offer, so the search ends on a valid
// one. From Top with both switches off it passes 2 and 3 and lands on 0, TPS.
void CarCamera::ChangeCamera() {
    int next = static_cast<int>(cameraMode);
    for (int i = 0; i < 4; ++i) {
        next = (next + 1) % 4;
        if (Offered(static_cast<CameraMode>(next))) break;
    }
    ChangeCamera(static_cast<CameraMode>(next));
}

void CarCamera::ChangeCamera(CameraMode mode) {
    cameraMode = Offered(mode) ? mode : CameraMode::TPS;
    fixedPlaced_ = false;
}

void CarCamera::Update() {
    if (engine().input().GetButtonDown(vehicle_input::kCamera)) ChangeCamera();
}

void CarCamera::LateUpdate() {
    // Switching a mode on puts the camera in it; switching it off sends the camera back behind.
    if (useCinematicCamera && !wasCinematic_)
        ChangeCamera(CameraMode::Cinematic);
    else if (useFixedCamera && !wasFixed_ && !useCinematicCamera)
        ChangeCamera(CameraMode::Fixed);
    // Stored after the comparisons above, which look for a switch going from off to on; stored
    // earlier, they would never fire.
    wasCinematic_ = useCinematicCamera;
    wasFixed_ = useFixedCamera;
    if (!Offered(cameraMode)) cameraMode = CameraMode::TPS;
    CarController* car = target_.Get();
    // Checked after the mode is settled, so switches flipped without a target still count.
    if (!car) return;
    const float dt = engine().time().deltaTime();
    switch (cameraMode) {
        case CameraMode::TPS:
            FollowTps(*car, dt);
            break;
        case CameraMode::Top:
            FollowTop(*car, dt);
            break;
        case CameraMode::Fixed:
            FollowFixed(*car);
            break;
        case CameraMode::Cinematic:
            FollowCinematic(*car, dt);
            break;
    }
}

void CarCamera::FollowTps(CarController& car, float dt) {
    // The share of the gap closed this frame: 8 per second at 1/60 s gives about 0.13. From 1/8 s
    // upward the clamp makes it 1, so a long frame lands on the goal instead of overshooting.
    const float share = Mathf::Clamp01(TPSFollowSharpness * dt);
    heading_ = Mathf::LerpAngle(heading_, car.transform().eulerAngles().y, share);
    const Quaternion yaw = Quaternion::Euler(0.0f, heading_, 0.0f);
    const Vector3 focus = car.transform().position() + Vector3::up * (0.5f * TPSHeight);
    const Vector3 wanted = car.transform().position() - yaw * Vector3::forward * TPSDistance + Vector3::up * TPSHeight;
    // The clearance test comes after the smoothing, because it is the lagging position that may
    // lie inside the car or behind a wall.
    transform().SetPosition(KeepClear(car, focus, Vector3::Lerp(transform().position(), wanted, share)));
    transform().LookAt(focus);
    if (Camera* cam = camera_.Get()) {
        // Linear in speed: with the defaults 100 km/h is half way, 55 + 0.5 × 17 = 63.5 degrees.
        cam->fieldOfView = Mathf::Lerp(TPSMinimumFOV, TPSMaximumFOV, Mathf::Clamp01(car.speed() / TPSFullFOVSpeed));
    }
}

namespace {
// Far enough out that a probe from there starts outside any car.
constexpr float kBodyProbe = 20.0f;
}  // namespace

// Casts inward from 20 m out, since a ray starting inside a collider may not report it. The first
// hit on this body is taken as its outer surface, which relies on hits being ordered nearest
// first: a hit at 17.6 m means a reach of 2.4 m.
float CarCamera::BodyReach(CarController& car, const Vector3& focus, const Vector3& dir) {
    const Rigidbody* body = car.rigidbody();
    if (!body) return 0.0f;
    PhysicsWorld& world = PhysicsWorld::Of(engine());
    for (const RaycastHit& h : world.RaycastAll(focus + dir * kBodyProbe, dir * -1.0f, kBodyProbe,
                                                LayerMask::Everything(), QueryTriggerInteraction::Ignore)) {
        if (h.rigidbody.Get() == body) return kBodyProbe - h.distance;
    }
    return 0.0f;
}

float CarCamera::OpenDistance(CarController& car, const Vector3& focus, const Vector3& dir, float length) {
    const Rigidbody* body = car.rigidbody();
    PhysicsWorld& world = PhysicsWorld::Of(engine());
    for (const RaycastHit& h : world.SphereCastAll(focus, kClearRadius, dir, length,
                                                   PhysicsLayers::kDefaultRaycastLayers,
                                                   QueryTriggerInteraction::Ignore)) {
        if (body && h.rigidbody.Get() == body) continue;
        return h.distance;
    }
    return length;
}

Vector3 CarCamera::KeepClear(CarController& car, const Vector3& focus, const Vector3& wanted) {
    Vector3 dir = wanted - focus;
    float distance = dir.Magnitude();
    // With no usable direction, look from straight behind; the zero distance is then raised to the
    // body's reach.
    if (distance < 1e-3f) {
        dir = car.transform().forward() * -1.0f;
        distance = 0.0f;
    } else {
        dir = dir / distance;
    }
    const float outside = BodyReach(car, focus, dir) + kBodyGap;
    distance = std::max(distance, outside);
    const float open = OpenDistance(car, focus, dir, distance);
    if (open >= outside) return focus + dir * open;
    // A wall stands closer behind the car than its own tail (backed up against it): look down
    // from above the roof instead, below whatever hangs over the car.
    const Vector3 up = Vector3::up;
    const float above = std::max(BodyReach(car, focus, up) + kBodyGap, TPSHeight);
    // A hand's breadth toward where it wanted to be, so that it looks down at the car at an angle.
    return focus + up * OpenDistance(car, focus, up, above) + dir * std::min(open, kClearRadius);
}

void CarCamera::FollowTop(CarController& car, float dt) {
    const Vector3 wanted = car.transform().position() + Vector3::up * kTopHeight;
    transform().SetPosition(Vector3::Lerp(transform().position(), wanted, Mathf::Clamp01(TPSFollowSharpness * dt)));
    transform().SetRotation(Quaternion::Euler(90.0f, car.transform().eulerAngles().y, 0.0f));
}

void CarCamera::FollowFixed(CarController& car) {
    const Vector3 at = car.transform().position();
    if (!fixedPlaced_ || Vector3::Distance(fixedPoint_, at) > kFixedRange) {
        Vector3 ahead =
            Vector3::ProjectOnPlane(car.rigidbody() ? car.rigidbody()->velocity() : Vector3::zero, Vector3::up);
        // Below 1 m/s the direction of travel means little, so the car's nose decides.
        ahead = ahead.SqrMagnitude() > 1.0f
                    ? ahead.Normalized()
                    : Vector3::ProjectOnPlane(car.transform().forward(), Vector3::up).Normalized();
        const Vector3 side = Vector3::Cross(Vector3::up, ahead);
        // About 30.7 m from the car, well inside kFixedRange, so a fresh point is not replaced at
        // once.
        fixedPoint_ = at + ahead * kFixedLead + side * kFixedSide + Vector3::up * kFixedHeight;
        fixedPlaced_ = true;
    }
    transform().SetPosition(fixedPoint_);
    transform().LookAt(at);
}

void CarCamera::FollowCinematic(CarController& car, float dt) {
    // One circle takes 360 / 12 = 30 seconds; wrapping keeps the angle from growing without end.
    cinematicAngle_ = Mathf::Repeat(cinematicAngle_ + kCinematicTurnRate * dt, 360.0f);
    const Vector3 at = car.transform().position();
    const Vector3 offset = Quaternion::Euler(0.0f, cinematicAngle_, 0.0f) * Vector3::forward * kCinematicRadius;
    transform().SetPosition(at + offset + Vector3::up * kCinematicHeight);
    transform().LookAt(at + Vector3::up * (0.5f * kCinematicHeight));
}

}  // namespace smk
