#pragma once
// The chase camera of the player's car. It follows its target car in one of its modes:
//   TPS        behind and above the car, at the car's own distance and height when auto-focus is
//              on and the car has camera values (ICarCameraValues), widening its view with speed;
//   Top        high above, looking down;
//   Fixed      from a point beside the road, moved ahead of the car whenever it gets far;
//   Cinematic  circling the car slowly.
// Fixed and cinematic are offered only while their switches are on (trailer mode turns both
// on). The "Camera" button of the input record steps through the modes on offer. With
// `followPlayerVehicle` the camera takes every new player vehicle as its target.
//
// Behind the car the camera never ends inside it (a car reversing into a lagging camera) nor
// behind a wall: it stays farther from the car than the car's own body reaches along the line
// of sight, and a sphere swept from the car to it stops it short of anything else in the world.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace smk {

class Camera;
class CarController;

class CarCamera : public Component {
public:
    enum class CameraMode { TPS = 0, Top = 1, Fixed = 2, Cinematic = 3 };

    static constexpr float kDefaultDistance = 6.5f;
    static constexpr float kDefaultHeight = 2.0f;
    static constexpr float kFixedRange = 45.0f;  // m before the fixed camera moves on
    static constexpr float kFixedLead = 30.0f;   // m ahead of the car it moves to
    static constexpr float kFixedSide = 6.0f;
    static constexpr float kFixedHeight = 1.8f;
    static constexpr float kCinematicRadius = 8.0f;
    static constexpr float kCinematicHeight = 1.6f;
    static constexpr float kCinematicTurnRate = 12.0f;  // degrees per second
    static constexpr float kTopHeight = 22.0f;
    // Radius of the sphere swept from the car to the camera, and the gap kept to the car's body.
    static constexpr float kClearRadius = 0.3f;
    static constexpr float kBodyGap = 0.5f;

    CameraMode cameraMode = CameraMode::TPS;
    bool followPlayerVehicle = true;
    bool TPSAutoFocus = true;
    float TPSDistance = kDefaultDistance;
    float TPSHeight = kDefaultHeight;
    float TPSFollowSharpness = 8.0f;  // per second
    float TPSMinimumFOV = 55.0f;
    float TPSMaximumFOV = 72.0f;
    float TPSFullFOVSpeed = 200.0f;  // km/h
    bool useFixedCamera = false;
    bool useCinematicCamera = false;

    CarController* target() const { return target_.Get(); }
    void SetTarget(CarController* car);
    void ChangeCamera();
    void ChangeCamera(CameraMode mode);

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void LateUpdate() override;

private:
    bool Offered(CameraMode mode) const;
    void FollowTps(CarController& car, float dt);
    // The point on the line from `focus` toward `wanted` that is out of the car and in the open.
    Vector3 KeepClear(CarController& car, const Vector3& focus, const Vector3& wanted);
    // How far from `focus` the car's own colliders reach along `dir`.
    float BodyReach(CarController& car, const Vector3& focus, const Vector3& dir);
    // How far a sphere from `focus` along `dir` gets before it meets something that is not the car.
    float OpenDistance(CarController& car, const Vector3& focus, const Vector3& dir, float length);
    void FollowTop(CarController& car, float dt);
    void FollowFixed(CarController& car);
    void FollowCinematic(CarController& car, float dt);

    Ref<CarController> target_;
    Ref<Camera> camera_;
    Vector3 fixedPoint_;
    bool fixedPlaced_ = false;
    float cinematicAngle_ = 0.0f;
    float heading_ = 0.0f;
    bool wasFixed_ = false;
    bool wasCinematic_ = false;
    int playerSub_ = 0;
};

}  // namespace smk
