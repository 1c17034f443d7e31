#include "vehicle/CarCamera.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "vehicle/CarController.h"
#include "vehicle/ICarCameraValues.h"
#include "vehicle/TouchInputRecord.h"
#include "vehicle/VehicleRegistry.h"

namespace smk {

void CarCamera::Awake() {
    camera_ = GetComponent<Camera>();
    VehicleRegistry& registry = VehicleRegistry::Of(engine());
    playerSub_ = registry.playerVehicleChanged.Subscribe([this] {
        if (!followPlayerVehicle) return;
        if (CarController* car = VehicleRegistry::Of(engine()).playerVehicle()) SetTarget(car);
    });
    if (followPlayerVehicle && registry.playerVehicle()) SetTarget(registry.playerVehicle());
}

void CarCamera::OnDestroy() { VehicleRegistry::Of(engine()).playerVehicleChanged.Unsubscribe(playerSub_); }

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
    wasCinematic_ = useCinematicCamera;
    wasFixed_ = useFixedCamera;
    if (!Offered(cameraMode)) cameraMode = CameraMode::TPS;
    CarController* car = target_.Get();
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
    const float share = Mathf::Clamp01(TPSFollowSharpness * dt);
    heading_ = Mathf::LerpAngle(heading_, car.transform().eulerAngles().y, share);
    const Quaternion yaw = Quaternion::Euler(0.0f, heading_, 0.0f);
    const Vector3 focus = car.transform().position() + Vector3::up * (0.5f * TPSHeight);
    const Vector3 wanted = car.transform().position() - yaw * Vector3::forward * TPSDistance + Vector3::up * TPSHeight;
    transform().SetPosition(Vector3::Lerp(transform().position(), wanted, share));
    transform().LookAt(focus);
    if (Camera* cam = camera_.Get()) {
        cam->fieldOfView = Mathf::Lerp(TPSMinimumFOV, TPSMaximumFOV, Mathf::Clamp01(car.speed() / TPSFullFOVSpeed));
    }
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
        ahead = ahead.SqrMagnitude() > 1.0f
                    ? ahead.Normalized()
                    : Vector3::ProjectOnPlane(car.transform().forward(), Vector3::up).Normalized();
        const Vector3 side = Vector3::Cross(Vector3::up, ahead);
        fixedPoint_ = at + ahead * kFixedLead + side * kFixedSide + Vector3::up * kFixedHeight;
        fixedPlaced_ = true;
    }
    transform().SetPosition(fixedPoint_);
    transform().LookAt(at);
}

void CarCamera::FollowCinematic(CarController& car, float dt) {
    cinematicAngle_ = Mathf::Repeat(cinematicAngle_ + kCinematicTurnRate * dt, 360.0f);
    const Vector3 at = car.transform().position();
    const Vector3 offset = Quaternion::Euler(0.0f, cinematicAngle_, 0.0f) * Vector3::forward * kCinematicRadius;
    transform().SetPosition(at + offset + Vector3::up * kCinematicHeight);
    transform().LookAt(at + Vector3::up * (0.5f * kCinematicHeight));
}

}  // namespace smk
