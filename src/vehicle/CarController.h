#pragma once
// The vehicle controller of one car: engine, gearbox, steering, brakes, assists and helpers on
// top of the car's wheel colliders, and the readings the game takes from a car (speed, revs, gear,
// drift, road and ground contact, nitro, heat, fuel, lights).
//
// Each physics step it takes its inputs from its one input source (the player's controls while
// `canControl` and no other source drives it: an AI driver, a network copy, a replay), runs the
// drivetrain, sets every wheel's torques, steer and grip from the shared ground-friction table and
// the chosen handling preset, steps the wheels, adds the anti-roll bars, the helpers and the air's
// drag, and then works out its readings. Every frame it poses the wheel models and runs the horn.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "vehicle/CarDrivetrain.h"
#include "vehicle/CarWheel.h"
#include "vehicle/DriverInputs.h"
#include "vehicle/DriftDetector.h"
#include "vehicle/DriftTuning.h"
#include "vehicle/InterfaceRef.h"
#include "vehicle/TouchInputRecord.h"

namespace smk {

class CarAudio;
class IHornSound;
class IWheelDirtReceiver;
class Rigidbody;
class VehicleSettings;
class WheelCollider;

class CarController : public Component {
public:
    static constexpr float kMsToKmh = 3.6f;
    static constexpr float kMaxNitro = 100.0f;
    static constexpr float kMaxTurboBoost = 30.0f;
    static constexpr float kAmbientHeat = 15.0f;
    static constexpr float kMaxHeat = 110.0f;
    static constexpr float kDriftOnSpeed = DriftDetector::kOnSpeed;
    // The handbrake's turn assist adds no turn beyond this rate (rad/s).
    static constexpr float kMaxAssistYawRate = 1.6f;
    static constexpr float kDefaultMaxReverseSpeed = 30.0f;  // km/h
    // Width of the band below the reverse cap over which the drive fades to nothing (km/h).
    static constexpr float kReverseCapBand = 6.0f;

    // The nitro may take the car past its top speed by this share, no more.
    static constexpr float kNitroSpeedMargin = 0.08f;
    // A car tilted further than this (cosine of its up to the world's) and slower than
    // kUpsetSpeed (km/h) for kUpsetTime seconds is put back on its wheels where it lies.
    static constexpr float kUpsetCosine = 0.5f;
    static constexpr float kUpsetSpeed = 5.0f;
    static constexpr float kUpsetTime = 3.0f;
    static constexpr float kUprightLift = 1.0f;  // m the car is raised when put back on its wheels

    enum class Indicators { Off, Left, Right, All };
    // How the drive of an axle is shared between its wheels: open (the same torque each side), or
    // limited-slip (torque moves to the slower wheel, so a spinning inside wheel does not waste it).
    enum class Differential { Open, LimitedSlip };

    // ---- who drives ----
    // The player's controls drive the car while it has no other input source.
    bool canControl = false;
    bool engineRunning = true;
    // The car's one input source (an AI driver, a network copy, a replay); it replaces the one
    // before. Null gives the car back to the player's controls (or to no one).
    void SetInputSource(IDriverInputSource* source);
    // Lets go of `source` if it is the car's current one.
    void ReleaseInputSource(IDriverInputSource* source);
    IDriverInputSource* inputSource() const { return source_.Get(); }

    // ---- engine and gearbox ----
    CarDrivetrain drivetrain;
    float maxspeed = 220.0f;  // km/h
    // Reverse is for backing out of a corner, not for racing: the drive fades out over the last
    // few km/h below this speed.
    float maxReverseSpeed = kDefaultMaxReverseSpeed;  // km/h

    // ---- wheels ----
    std::vector<CarWheel> wheels;
    float brakeTorque = 2500.0f;              // N·m per wheel at full brake
    float handbrakeTorque = 5000.0f;          // N·m per handbrake wheel
    float antiRollFrontHorizontal = 3000.0f;  // N per unit of compression difference across the axle
    float antiRollRearHorizontal = 2000.0f;
    // ABS holds a braked tyre at this share of its forward curve's extremum slip; TCS a driven
    // one at this share (a little past the peak, so a launch still bites).
    float absSlipShare = 0.85f;
    float tcsSlipShare = 1.0f;
    Differential differential = Differential::Open;
    // Limited-slip: N·m moved to the slower wheel per rad/s of spin difference, at most
    // `lsdMaxBias` of the axle's torque.
    float lsdLockTorque = 60.0f;
    float lsdMaxBias = 0.35f;
    // Of an all-wheel drive's torque, the front axle's share.
    float frontDriveShare = 0.4f;

    // ---- steering ----
    float steerAngle = 40.0f;  // degrees at standstill
    float steeringSensitivity = 1.5f;
    float highspeedsteerAngle = 10.0f;
    float highspeedsteerAngleAtspeed = 180.0f;  // km/h from which highspeedsteerAngle applies
    // Share of true Ackermann geometry: the inside front wheel turns tighter than the outside one.
    float ackermann = 1.0f;

    // ---- helpers and assists (set from the handling preset; the car setup may override) ----
    bool steeringHelper = true;
    float steerHelperLinearVelStrength = 0.1f;
    float steerHelperAngularVelStrength = 0.1f;
    bool angularHelperInSlide = true;
    bool tractionHelper = true;
    float tractionHelperStrength = 0.1f;
    bool ABS = true;
    bool ESP = false;
    bool TCS = true;
    float tcsMaxSpeed = 1.0e6f;  // km/h
    float tcsSlideAngle = 180.0f;  // degrees of drift angle from which TCS lets go
    bool counterSteering = false;
    float counterSteeringFactor = 0.5f;
    float heldSlideCounterSteerShare = 1.0f;
    float frontSidewaysGrip = 1.0f;
    float rearSidewaysGrip = 1.0f;
    float forwardGrip = 1.0f;
    float driftSpeedKeep = 0.0f;
    float handbrakeYawAssist = 0.0f;
    float handbrakePathFollow = 0.0f;
    float handbrakeExitAlign = 0.0f;
    float driftPathFollow = 0.0f;
    // How long after the handbrake is let go the path still follows the body's turn (s).
    static constexpr float kHandbrakePathTime = 1.0f;
    // The handbrake's swing runs this long after the lever is let go before the path is turned
    // toward the heading (s).
    static constexpr float kFlickSwingTime = 0.3f;
    // A powered slide is the driver's to hold while the wheel is turned at least this far; let go
    // of the wheel and the helpers bring the car straight again.
    static constexpr float kHeldSlideSteer = 0.05f;
    float antiRollFactor = 1.0f;
    float slideFrontDriveScale = 1.0f;
    // The car's own take on the drift preset (from its blueprint; kept through preset changes).
    DriftTuning driftTuning;
    // While the car drifts, each axle's side grip is scaled by these (the drift preset puts the
    // car's own values here): the slide is the car's own once it is on, the way into it and every
    // ordinary corner stay the preset's.
    float slideFrontGripScale = 1.0f;
    float slideRearGripScale = 1.0f;

    // ---- body ----
    // While no wheel touches the ground, the body's roll and pitch spin dies away at this rate
    // (per second), so a car off a ramp or a crest lands on its wheels.
    float airStability = 3.0f;
    // In the air the body also turns itself level at up to this rate (rad/s at 90° of tilt).
    float airLevelRate = 1.2f;
    float dragCoefficient = 0.35f;  // N per (m/s)²
    float downforce = 0.5f;         // N per (m/s)², pressing the car down

    // ---- nitro, turbo, heat, fuel ----
    bool useNOS = false;
    float NoS = kMaxNitro;
    float NoSConsumption = 25.0f;  // per second while boosting
    float NoSRegenerate = 8.0f;    // per second while not boosting
    // The nitro pushes the car along its heading with this acceleration (m/s²) while it burns, on
    // top of the engine: a boost that does not just spin the wheels.
    float nitroAcceleration = 3.5f;
    bool useTurbo = false;
    bool useEngineHeat = false;
    bool useFuelConsumption = false;
    float fuelTankCapacity = 62.0f;  // litres
    float fuelTank = 62.0f;
    float fuelConsumptionRate = 0.05f;  // litres per second at full throttle and revs

    // ---- lights ----
    bool lowBeamHeadLightsOn = false;
    bool highBeamHeadLightsOn = false;
    Indicators indicatorsOn = Indicators::Off;

    // ---- events ----
    Event<> repaired;
    // True when a gear change starts, false when it ends (the seated driver's gear hand).
    Event<bool> gearChanging;
    // The car lay on its roof or side and was put back on its wheels.
    Event<> putBackOnWheels;

    // ---- readings ----
    // The inputs the car drives with this step, in range.
    const DriverInputs& inputs() const { return inputs_; }
    // 1 while the clutch slips (a launch, a shift), 0 engaged.
    float clutchInput() const { return clutchSlip_; }
    Rigidbody* rigidbody() const;
    float speed() const { return speed_; }  // km/h
    int direction() const { return drivetrain.direction(); }
    int currentGear() const { return drivetrain.currentGear(); }
    float engineRPM() const { return drivetrain.engineRPM(); }
    float maxEngineRPM() const { return drivetrain.maxEngineRPM; }
    bool changingGear() const { return drivetrain.changingGear(); }
    bool NGear() const { return drivetrain.inNeutral(); }
    bool isDrifting() const { return drift_.drifting(); }
    float driftAngle() const { return drift_.angle(); }  // degrees, 0 when not moving
    // Signed: positive when the car slides to the right of where it points.
    float driftAngleSigned() const { return drift_.signedAngle(); }
    bool isOnRoad() const { return onRoad_; }
    bool isGrounded() const { return allGrounded_; }
    bool anyWheelGrounded() const { return anyGrounded_; }
    bool ABSAct() const { return absAct_; }
    bool ESPAct() const { return espAct_; }
    bool TCSAct() const { return tcsAct_; }
    bool nitroActive() const { return nitroActive_; }
    float turboBoost() const { return turboBoost_; }
    float engineHeat() const { return engineHeat_; }
    float steerAngleNow() const { return steerAngleNow_; }
    // The largest steering angle (degrees) at the present speed.
    float maxSteerNow() const { return MaxSteerForSpeed(); }
    // m/s along the car's heading, negative backwards.
    float forwardSpeed() const { return forwardSpeed_; }
    // m between the axles (worked out from the wheels).
    float wheelbase() const { return wheelbase_; }

    // ---- operations ----
    // Puts the chosen handling preset's helpers and assists on this car.
    void ApplyBehavior();
    // Fixes the car up: nitro and fuel full, engine cool and running; raises `repaired`.
    void Repair();
    // Asks for the horn: flashes the high beams for the horn's length unless it already sounds.
    void Honk();
    void StartEngine() { engineRunning = true; }
    void KillEngine() { engineRunning = false; }
    // Still: velocities zero, gearbox back in first (a respawn, a race grid).
    void Halt();
    // Finds the wheels among the car's children when the template did not list them.
    void CollectWheels();

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnDestroy() override;
    void OnCollisionEnter(const Collision& collision) override;

private:
    Routine HighBeamFlash(double seconds);
    void PrepareWheels();
    DriverInputs NextInputs(float dt);
    void Drive(float dt);
    void SetWheelTorques(float torque, float footBrake);
    void Steer(float dt);
    // The driver holds the slide with the wheel turned (below the speed where the helpers take it).
    bool HoldsSlide() const;
    void SetWheelGrip();
    void Helpers(Rigidbody& body, float dt);
    void DriftSpeedKeep(Rigidbody& body, const Vector3& up, float dt);
    void PutBackOnWheelsWhenUpset(Rigidbody& body, float dt);
    void UpdateReadings(Rigidbody& body, float dt);
    void UpdateSupplies(float dt);
    void PoseWheelModels();
    float MaxSteerForSpeed() const;
    IHornSound* Horn();
    float DrivenWheelRPM(float& slip) const;

    Ref<Rigidbody> body_;
    InterfaceRef<IDriverInputSource> source_;
    DriverInputs inputs_;
    float clutchSlip_ = 0.0f;
    Ref<CarAudio> audio_;
    std::shared_ptr<VehicleSettings> settings_;
    InterfaceRef<IWheelDirtReceiver> dirt_;
    InterfaceRef<IHornSound> horn_;
    bool hornLooked_ = false;
    float speed_ = 0.0f;
    float forwardSpeed_ = 0.0f;
    DriftDetector drift_;
    bool onRoad_ = false;
    bool allGrounded_ = false;
    bool anyGrounded_ = false;
    bool absAct_ = false;
    bool espAct_ = false;
    bool tcsAct_ = false;
    bool nitroActive_ = false;
    bool wasChangingGear_ = false;
    float turboBoost_ = 0.0f;
    float engineHeat_ = kAmbientHeat;
    float steerSmoothed_ = 0.0f;
    float drivePower_ = 0.0f;  // W the engine gives its driven wheels this step
    bool keepingDrift_ = false;
    float driftEntrySpeed_ = 0.0f;
    float upsetFor_ = 0.0f;
    float handbrakeRecent_ = 0.0f;
    bool handbrakeWasPulled_ = false;
    bool flicked_ = false;
    float steerAngleNow_ = 0.0f;
    float lastYaw_ = 0.0f;
    bool hasLastYaw_ = false;
    float wheelbase_ = 2.5f;
    bool wheelsReady_ = false;
    RoutineHandle flash_;
    int behaviorSub_ = 0;
    int headlightSub_ = 0;
};

}  // namespace smk
