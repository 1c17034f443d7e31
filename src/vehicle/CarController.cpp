/*
 * Runs one car through each physics step and poses its visible parts each frame. FixedUpdate takes
 * the driver's inputs, sets tyre grip, turns pedals into wheel torques and steering, simulates the
 * wheels, adds the body forces and only then measures speed, slide and ground contact. Grip, drive
 * and steering therefore work with the measurements of the step before. Update handles wheel
 * models and horn, and the shared settings fetched in Awake feed nearly every stage.
 */
#include "vehicle/CarController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "vehicle/CarAssists.h"
#include "vehicle/CarAudio.h"
#include "vehicle/CarWheelEffects.h"
#include "vehicle/IContactSparkPool.h"
#include "vehicle/IHornSound.h"
#include "vehicle/IWheelDirtReceiver.h"
#include "vehicle/VehicleRegistry.h"
#include "vehicle/VehicleSettings.h"
#include "vehicle/WheelCollider.h"

#include "engine/audio/AudioSource.h"

namespace smk {

namespace {
// Full steering lock is reached in 1 / (sensitivity × this) seconds.
constexpr float kSteerRatePerSecond = 5.0f;
// The least boost input, and also the least drivetrain throttle, at which nitro works.
constexpr float kNitroPedal = 0.5f;
constexpr float kTurboTorqueShare = 0.15f;
constexpr float kTurboResponse = 3.0f;
constexpr float kHeatRise = 6.0f;      // degrees per second at the top of the revs
constexpr float kHeatCooling = 0.05f;  // share of the excess over ambient lost per second
constexpr float kMinImpactSpeed = 2.0f;
constexpr float kCounterSteerMinSpeed = 15.0f;  // km/h
// Share of the counter-steering assist that gives way while the player steers into the slide.
constexpr float kSteerIntoShare = 0.6f;
// Above this speed (km/h) a slide is never the driver's to hold: the helpers keep the car straight.
constexpr float kHeldSlideMaxSpeed = 120.0f;
}  // namespace

// Looked up on first use and kept. While there is none, each call looks again, so a rigidbody
// added later is still found.
Rigidbody* CarController::rigidbody() const {
    if (!body_) const_cast<CarController*>(this)->body_ = GetComponent<Rigidbody>();
    return body_.Get();
}

void CarController::Awake() {
    VehicleSettings& settings = VehicleSettings::Of(engine());
    // Must be set before ApplyBehavior runs below, as that reads the preset through this handle.
    // OnDestroy uses it too.
    settings_ = engine().services().Shared<VehicleSettings>();
    PhysicsLayers& layers = PhysicsWorld::Of(engine()).layers();
    if (layers.LayerToName(settings.vehicleLayer).empty()) {
        layers.SetLayerName(settings.vehicleLayer, VehicleSettings::kVehicleLayerName);
    }
    gameObject().SetLayerRecursively(settings.vehicleLayer);
    audio_ = GetComponent<CarAudio>();
    if (!audio_) audio_ = gameObject().AddComponent<CarAudio>();
    behaviorSub_ = settings.behaviorChanged.Subscribe([this] { ApplyBehavior(); });
    // The preset goes on before any other component starts, so a car setup can override it.
    ApplyBehavior();
    VehicleRegistry::Of(engine()).Add(this);
}

// The handlers capture this controller, so both must be gone before it is.
void CarController::OnDestroy() {
    settings_->behaviorChanged.Unsubscribe(behaviorSub_);
    settings_->weatherHeadlightsChanged.Unsubscribe(headlightSub_);
    VehicleRegistry::Of(engine()).Remove(this);
}

void CarController::Start() {
    dirt_ = InterfaceRef<IWheelDirtReceiver>(GetComponent<IWheelDirtReceiver>());
    // The low beams follow the weather from the start and on every change.
    lowBeamHeadLightsOn = settings_->weatherHeadlights();
    headlightSub_ =
        settings_->weatherHeadlightsChanged.Subscribe([this] { lowBeamHeadLightsOn = settings_->weatherHeadlights(); });
    PrepareWheels();
    drivetrain.Reset();
}

// Fills in only the colliders; models and the power, steering and brake flags start at their
// defaults and have to be set afterwards. Clearing the ready flag makes the next physics step run
// PrepareWheels.
void CarController::CollectWheels() {
    wheels.clear();
    for (WheelCollider* w : gameObject().GetComponentsInChildren<WheelCollider>(true)) {
        CarWheel cw;
        cw.collider = w;
        wheels.push_back(cw);
    }
    wheelsReady_ = false;
}

// Sorts the wheels by where they are mounted in the car's own space; a wheel at exactly z = 0
// counts as rear. Run it again after wheels are moved, since sides, lateral offsets and wheelbase
// are stored, not measured each step.
void CarController::PrepareWheels() {
    if (wheels.empty()) CollectWheels();
    const VehicleSettings& settings = VehicleSettings::Of(engine());
    float frontZ = 0.0f, rearZ = 0.0f;
    int fronts = 0, rears = 0;
    for (CarWheel& w : wheels) {
        if (!w.collider) continue;
        // FixedUpdate calls Simulate itself, so that grip and torques are set before the wheels
        // move.
        w.collider->steppedByOwner = true;
        w.collider->groundMask = settings.WheelGroundMask();
        const Vector3 local = transform().InverseTransformPoint(w.collider->mountPoint());
        w.front = local.z > 0.0f;
        w.left = local.x < 0.0f;
        w.lateral = local.x;
        w.groundIndex = settings.defaultGroundIndex;
        w.baseDampingRate = w.collider->wheelDampingRate;
        (w.front ? frontZ : rearZ) += local.z;
        ++(w.front ? fronts : rears);
    }
    // Distance between the mean axle positions: fronts at 1.3 and rears at -1.4 give 2.7 m. With
    // wheels at one end only, the old value stays.
    if (fronts > 0 && rears > 0) wheelbase_ = frontZ / static_cast<float>(fronts) - rearZ / static_cast<float>(rears);
    if (Rigidbody* rb = rigidbody()) WheelCollider::RecomputeSprungMasses(*rb);
    wheelsReady_ = true;
}

// Runs again whenever the selected preset changes, so it can overwrite values tuned on the car
// since.
void CarController::ApplyBehavior() { settings_->selectedBehavior().ApplyTo(*this); }

void CarController::SetInputSource(IDriverInputSource* source) { source_ = InterfaceRef<IDriverInputSource>(source); }

// Only the source now in charge can let go, so a late release from an earlier one does not cut off
// its successor.
void CarController::ReleaseInputSource(IDriverInputSource* source) {
    if (source && source_.Get() == source) source_ = {};
}

// An input source comes before canControl, so a car driven by one moves even when the player may
// not control it. With neither, the inputs are all at rest.
DriverInputs CarController::NextInputs(float dt) {
    if (IDriverInputSource* source = source_.Get()) return source->NextInputs(*this, dt).Clamped();
    if (!canControl) return {};
    Engine& e = engine();
    return TouchInputRecord::Of(e).Read(e.input(), *settings_);
}

// The speed is the mean over all powered wheels, airborne ones included, while the slip is the
// largest absolute value among those touching the ground. Without powered wheels both are 0.
float CarController::DrivenWheelRPM(float& slip) const {
    float sum = 0.0f;
    int count = 0;
    slip = 0.0f;
    for (const CarWheel& w : wheels) {
        if (!w.power || !w.collider) continue;
        sum += w.collider->rpm();
        ++count;
        if (w.collider->isGrounded()) slip = std::max(slip, std::fabs(w.collider->lastHit().forwardSlip));
    }
    return count > 0 ? sum / static_cast<float>(count) : 0.0f;
}

// Blends from low-speed to high-speed lock: with 40 and 10 degrees and a limit of 100 km/h, 50
// km/h allows 25. A limit of 0 or less gives the high-speed lock throughout, and avoids the
// division.
float CarController::MaxSteerForSpeed() const {
    const float t = highspeedsteerAngleAtspeed > 0.0f ? Mathf::Clamp01(speed_ / highspeedsteerAngleAtspeed) : 1.0f;
    return Mathf::Lerp(steerAngle, highspeedsteerAngle, t);
}

// Multiplies ground, car and slide factors into each tyre. The traction helper weakens only the
// front tyres' sideways grip. Must run before the wheels are simulated.
void CarController::SetWheelGrip() {
    const VehicleSettings& settings = *settings_;
    const float traction = tractionHelper ? CarAssists::TractionShare(drift_.angle(), tractionHelperStrength) : 1.0f;
    const bool sliding = drift_.drifting();
    const float front = frontSidewaysGrip * traction * (sliding ? slideFrontGripScale : 1.0f);
    const float rear = rearSidewaysGrip * (sliding ? slideRearGripScale : 1.0f);
    for (CarWheel& w : wheels) {
        if (!w.collider) continue;
        const GroundMaterialFrictions& g = settings.Ground(w.groundIndex);
        w.collider->forwardFriction.stiffness = g.forwardStiffness * forwardGrip;
        w.collider->sidewaysFriction.stiffness =
            g.sidewaysStiffness * (w.front ? front : rear);
        // Scaled from the stored base rate, not the current one, so the factor does not pile up
        // step after step.
        w.collider->wheelDampingRate = w.baseDampingRate * g.damp;
    }
}

void CarController::Drive(float dt) {
    float slip = 0.0f;
    CarDrivetrain::StepInput in;
    in.throttle = inputs_.throttle;
    in.brake = inputs_.brake;
    in.handbrake = inputs_.handbrake;
    in.forwardSpeed = forwardSpeed_;
    in.drivenWheelRPM = DrivenWheelRPM(slip);
    in.drivenWheelSlip = slip;
    in.engineRunning = engineRunning;
    in.dt = dt;
    const CarDrivetrain::StepOutput out = drivetrain.Step(in);
    clutchSlip_ = 1.0f - drivetrain.clutch();
    // Listeners hear only the edges: true when a change begins, false when it ends.
    if (changingGear() != wasChangingGear_) {
        wasChangingGear_ = changingGear();
        gearChanging.Invoke(wasChangingGear_);
    }

    float torque = out.wheelTorque;
    constexpr float kRpmToRadPerSec = 2.0f * Mathf::PI / 60.0f;
    // Power is torque times angular speed: 500 Nm at 600 rpm (62.8 rad/s) is about 31 kW. Taken
    // before the turbo and the speed limits alter the torque.
    drivePower_ = std::fabs(out.wheelTorque * in.drivenWheelRPM * kRpmToRadPerSec);
    nitroActive_ = useNOS && inputs_.boost > kNitroPedal && NoS > 0.0f && out.throttle > kNitroPedal && direction() > 0 &&
                   !changingGear() && engineRunning;
    if (useTurbo && torque > 0.0f) torque *= 1.0f + kTurboTorqueShare * turboBoost_ / kMaxTurboBoost;
    // Only torque that pushes in the selected direction is cut, so engine braking still acts at
    // top speed.
    if (speed_ >= maxspeed && torque * static_cast<float>(direction()) > 0.0f) torque = 0.0f;
    // Fades reverse drive out over the last kReverseCapBand before the limit: half a band below
    // it, half the torque is left.
    if (direction() < 0 && torque < 0.0f)
        torque *= Mathf::Clamp01((maxReverseSpeed - speed_) / kReverseCapBand);

    // Comes before Steer, so the stability check inside compares against the steering angle of the
    // previous step.
    SetWheelTorques(torque, out.brake);
    Steer(dt);
}

void CarController::SetWheelTorques(float torque, float footBrake) {
    espAct_ = false;
    const float yawRate = rigidbody() ? Vector3::Dot(rigidbody()->angularVelocity(), transform().up()) : 0.0f;
    const float target = CarAssists::TargetYawRate(forwardSpeed_, steerAngleNow_, wheelbase_);
    // The constant is in km/h and the forward speed in m/s: 15 / 3.6 is about 4.2 m/s.
    const bool espOn = ESP && anyGrounded_ && std::fabs(forwardSpeed_) > kCounterSteerMinSpeed / kMsToKmh;
    CarAssists::DriveSplit split;
    split.frontShare = frontDriveShare * (drift_.drifting() ? slideFrontDriveScale : 1.0f);
    split.limitedSlip = differential == Differential::LimitedSlip;
    split.lockTorque = lsdLockTorque;
    split.maxBias = lsdMaxBias;
    CarAssists::SplitDrive(wheels, torque, split);
    for (CarWheel& w : wheels) {
        if (!w.collider) continue;
        WheelCollider& wc = *w.collider;
        // Traction control gives way above its speed limit and in a wide slide, where wheelspin is
        // part of holding the car.
        const bool tcs = TCS && speed_ < tcsMaxSpeed && drift_.angle() < tcsSlideAngle;
        wc.driveSlipLimit = tcs ? tcsSlipShare * wc.forwardFriction.extremumSlip : 0.0f;
        wc.brakeSlipLimit = ABS ? absSlipShare * wc.forwardFriction.extremumSlip : 0.0f;
        float foot = w.brake ? footBrake * brakeTorque : 0.0f;
        // Adds to whatever the pedal asks for, so a wheel can be braked with the pedal untouched.
        if (espOn && CarAssists::EspBrakes(w, yawRate, target)) {
            foot += CarAssists::kEspBrakeShare * brakeTorque;
            espAct_ = true;
        }
        const float hand = w.handbrake ? inputs_.handbrake * handbrakeTorque : 0.0f;
        // The handbrake locks its wheels: ABS only eases the foot brake.
        if (hand > 0.0f) wc.brakeSlipLimit = 0.0f;
        wc.brakeTorque = foot + hand;
    }
}

// Goes by the smoothed steering, so a brief tap does not count as holding the slide.
bool CarController::HoldsSlide() const {
    return std::fabs(steerSmoothed_) > kHeldSlideSteer && speed_ < kHeldSlideMaxSpeed;
}

void CarController::Steer(float dt) {
    const float maxSteer = MaxSteerForSpeed();
    // At sensitivity 1 and a step of 0.02 s the steering moves by 0.1, so centre to full lock
    // takes ten steps.
    steerSmoothed_ = Mathf::MoveTowards(steerSmoothed_, inputs_.steer, steeringSensitivity * kSteerRatePerSecond * dt);
    float angle = steerSmoothed_ * maxSteer;
    // The assist helps hold a slide under power; a coasting car's slide is left to its tyres.
    if (counterSteering && direction() > 0 && speed_ > kCounterSteerMinSpeed &&
        inputs_.throttle > CarDrivetrain::kPedalOn) {
        // Steering into the slide asks for more angle, so the assist gives way to it.
        const float into = Mathf::Clamp01(-steerSmoothed_ * Mathf::Sign(drift_.signedAngle()));
        const float held = HoldsSlide() ? heldSlideCounterSteerShare : 1.0f;
        // A 10 degree slide with a factor of 0.5 and a held share of 1 adds 5 degrees; with the
        // player steering fully against the assist, 0.4 of that remains, 2 degrees.
        const float assist = counterSteeringFactor * held * drift_.signedAngle() * (1.0f - kSteerIntoShare * into);
        // Never more than the lock the speed allows: a flung car at 300 km/h is not helped by 40°.
        angle += std::clamp(assist, -maxSteer, maxSteer);
    }
    // The sum is held to the low-speed lock, not the speed's own, so player and assist together
    // may exceed what either gets alone.
    steerAngleNow_ = std::clamp(angle, -steerAngle, steerAngle);
    for (CarWheel& w : wheels) {
        if (w.collider) w.collider->steerAngle = w.steering ? CarAssists::AckermannAngle(steerAngleNow_, w.lateral, wheelbase_, ackermann) : 0.0f;
    }
}

void CarController::UpdateReadings(Rigidbody& body, float dt) {
    (void)dt;
    const VehicleSettings& settings = *settings_;
    // Starts true only if there are wheels, so a car without any is not reported as standing on
    // all of them.
    allGrounded_ = !wheels.empty();
    anyGrounded_ = false;
    onRoad_ = false;
    absAct_ = false;
    tcsAct_ = false;
    for (CarWheel& w : wheels) {
        const bool grounded = w.collider && w.collider->isGrounded();
        allGrounded_ = allGrounded_ && grounded;
        anyGrounded_ = anyGrounded_ || grounded;
        if (!grounded) {
            w.groundIndex = settings.defaultGroundIndex;
        } else if (const PhysicsMaterial* m = w.collider->lastHit().material.get(); m != w.groundMaterial || !m) {
            // Most steps stand on the same material as the last: look the name up only on a change.
            w.groundMaterial = m;
            w.groundIndex = settings.GroundIndexOf(m);
        }
        if (grounded && settings.IsRoad(w.groundIndex)) onRoad_ = true;
        absAct_ = absAct_ || (w.collider && w.collider->absHeld());
        tcsAct_ = tcsAct_ || (w.collider && w.collider->tcsHeld());
    }
    const Vector3 v = body.velocity();
    // Speed is the whole velocity in km/h and never negative, sideways motion included;
    // forwardSpeed_ is signed and stays in m/s. 20 m/s straight backward reads as 72 and -20.
    speed_ = v.Magnitude() * kMsToKmh;
    forwardSpeed_ = Vector3::Dot(v, transform().forward());
    drift_.Update(v, transform().forward(), transform().up(), speed_);
}

// Nitro refills only while it is not burning, and stays as it is when the feature is off.
void CarController::UpdateSupplies(float dt) {
    if (nitroActive_) {
        NoS = std::max(0.0f, NoS - NoSConsumption * dt);
    } else if (useNOS) {
        NoS = std::min(kMaxNitro, NoS + NoSRegenerate * dt);
    }
    const float revs = maxEngineRPM() > 0.0f ? Mathf::Clamp01(engineRPM() / maxEngineRPM()) : 0.0f;
    const float boostTarget = useTurbo ? inputs_.throttle * revs * kMaxTurboBoost : 0.0f;
    // Closes part of the gap each step, 6% at 0.02 s; the cap at 1 keeps a long step from
    // overshooting.
    turboBoost_ += (boostTarget - turboBoost_) * std::min(1.0f, kTurboResponse * dt);
    if (useEngineHeat) {
        // Settles where heating equals cooling: at full revs 6 / 0.05 = 120 degrees above ambient,
        // unless kMaxHeat stops it first.
        engineHeat_ += (kHeatRise * revs - kHeatCooling * (engineHeat_ - kAmbientHeat)) * dt;
        engineHeat_ = std::clamp(engineHeat_, kAmbientHeat, kMaxHeat);
    }
    if (useFuelConsumption && engineRunning) {
        fuelTank = std::max(0.0f, fuelTank - fuelConsumptionRate * inputs_.throttle * revs * dt);
        // An empty tank stops the engine; Repair fills the tank and starts it again.
        if (fuelTank <= 0.0f) engineRunning = false;
    }
}

void CarController::FixedUpdate() {
    Rigidbody* body = rigidbody();
    if (!body) return;
    // Catches wheels collected again after Start.
    if (!wheelsReady_) PrepareWheels();
    const float dt = engine().time().fixedDeltaTime();
    inputs_ = NextInputs(dt);
    SetWheelGrip();
    Drive(dt);
    for (CarWheel& w : wheels) {
        if (w.collider) w.collider->Simulate(dt);
    }
    // A kinematic body is not moved by forces, so those are left out, while wheels, readings and
    // supplies carry on.
    if (!body->isKinematic()) {
        CarAssists::AntiRoll(*body, wheels, transform().up(), antiRollFrontHorizontal * antiRollFactor,
                             antiRollRearHorizontal * antiRollFactor);
        Helpers(*body, dt);
        CarAssists::Aerodynamics(*body, transform().up(), dragCoefficient, anyGrounded_ ? downforce : 0.0f,
                                 forwardSpeed_);
    }
    // Taken after the wheels have been simulated, so contacts and slip are this step's. Supplies,
    // effects and audio below follow it for that reason.
    UpdateReadings(*body, dt);
    if (!body->isKinematic()) PutBackOnWheelsWhenUpset(*body, dt);
    UpdateSupplies(dt);
    CarWheelEffects::Step(wheels, *settings_, dirt_.Get(), dt);
    if (CarAudio* audio = audio_.Get()) audio->Step(*this, dt);
}

void CarController::PoseWheelModels() {
    for (CarWheel& w : wheels) {
        if (!w.collider || !w.model) continue;
        Vector3 p;
        Quaternion q;
        w.collider->GetWorldPose(p, q);
        w.model->transform().SetPositionAndRotation(p, q);
    }
}

// The flag remembers a failed search too, so a car without a horn is not searched every frame. A
// horn added after the first call is not noticed.
IHornSound* CarController::Horn() {
    if (!hornLooked_) {
        horn_ = InterfaceRef<IHornSound>(GetComponent<IHornSound>());
        hornLooked_ = true;
    }
    return horn_.Get();
}

void CarController::Update() {
    PoseWheelModels();
    // The button counts only for a car the player drives directly, not one run by an input source.
    if (canControl && !source_ && engine().input().GetButtonDown(vehicle_input::kHorn)) Honk();
    // The horn sounds exactly while the high beams are on: a flash from Honk, or the beams by hand.
    IHornSound* horn = Horn();
    AudioSource* source = horn ? horn->hornSource() : nullptr;
    if (!source) return;
    // Also starts the sound again if the clip ends while the beams are still on.
    if (highBeamHeadLightsOn && !source->isPlaying()) source->Play();
    if (!highBeamHeadLightsOn && source->isPlaying()) source->Stop();
}

// Only starts the beam flash; Update sees the beams and plays the sound. A press while the horn
// sounds is ignored.
void CarController::Honk() {
    IHornSound* horn = Horn();
    AudioSource* source = horn ? horn->hornSource() : nullptr;
    if (!source || source->isPlaying() || !horn->hornClip()) return;
    // An older flash still waiting would switch the beams off in the middle of the new one.
    StopRoutine(flash_);
    flash_ = StartRoutine(HighBeamFlash(horn->hornClip()->length()));
}

Routine CarController::HighBeamFlash(double seconds) {
    highBeamHeadLightsOn = true;
    co_await WaitForSeconds(seconds);
    highBeamHeadLightsOn = false;
}

// Listeners are told last, so they find the car already restored.
void CarController::Repair() {
    NoS = kMaxNitro;
    fuelTank = fuelTankCapacity;
    engineHeat_ = kAmbientHeat;
    engineRunning = true;
    repaired.Invoke();
}

void CarController::Halt() {
    if (Rigidbody* body = rigidbody()) {
        body->SetVelocity(Vector3::zero);
        body->SetAngularVelocity(Vector3::zero);
    }
    // The wheels' own spin has to go as well, or it would push the standing car off again.
    for (CarWheel& w : wheels) {
        if (w.collider) w.collider->SetAngularVelocity(0.0f);
    }
    drivetrain.Reset();
    hasLastYaw_ = false;
}

void CarController::OnCollisionEnter(const Collision& collision) {
    if (collision.contacts.empty()) return;
    // What counts is the closing speed along the contact, not a scrape along it.
    const float impact = std::fabs(Vector3::Dot(collision.relativeVelocity, collision.contacts.front().normal));
    // Sliding along a wall at 30 m/s while closing on it at 1 m/s gives an impact of 1, which is
    // ignored.
    if (impact < kMinImpactSpeed) return;
    if (CarAudio* audio = audio_.Get()) audio->PlayCrash(impact);
    IContactSparkPool* pool = VehicleRegistry::Of(engine()).ContactSparkPool();
    GameObject* spark = pool ? pool->GetAvailableContactSpark() : nullptr;
    // With no pool or no free spark the crash is still heard, as the sound came first.
    if (!spark) return;
    spark->transform().SetPosition(collision.contacts.front().point);
    // Switched on before Play, since particles do not run on an inactive object.
    spark->SetActive(true);
    if (ParticleSystem* ps = spark->GetComponentInChildren<ParticleSystem>(true)) ps->Play();
}

}  // namespace smk
