#pragma once
// A car's engine and automatic gearbox. Each physics step it takes the pedals, the speed and the
// driven wheels' spin, and gives the drive torque for the wheels. The engine follows the wheels
// through the gears (a slipping clutch holds it up at a launch) and revs freely in neutral, while
// a gear changes and while the handbrake is pulled. The gearbox shifts up near the top of the revs
// and down near the bottom, taking `gearShiftingTime` with the drive cut; it goes into reverse
// when the car stands and only the brake is pressed, and back when only the throttle is.
#include <vector>

namespace smk {

struct TorquePoint {
    float rpmFraction;     // of the maximum revolutions
    float torqueFraction;  // of the maximum torque
};

class CarDrivetrain {
public:
    static constexpr float kPedalOn = 0.1f;
    static constexpr float kPedalOff = 0.05f;
    // Below this speed (m/s) the car counts as standing for going into and out of reverse.
    static constexpr float kStandingSpeed = 1.0f;
    // How long only the brake must be held on a standing car before reverse goes in (s).
    static constexpr float kReverseDelay = 0.25f;
    // Share of the revs closed per second as the engine follows its target.
    static constexpr float kRpmResponse = 12.0f;
    // The gearbox does not shift up while the driven wheels spin more than this.
    static constexpr float kMaxShiftSlip = 0.35f;
    // At this share of the maximum revs the gearbox shifts up even with the wheels spinning.
    static constexpr float kLimiterShare = 0.98f;
    // After a shift the gearbox waits this long (s) before the next one.
    static constexpr float kShiftSettle = 0.4f;

    // ---- engine ----
    float minEngineRPM = 800.0f;
    float maxEngineRPM = 7000.0f;
    float maxEngineTorque = 300.0f;  // N·m at the top of the curve
    std::vector<TorquePoint> torqueCurve{{0.0f, 0.55f}, {0.3f, 0.8f}, {0.65f, 1.0f}, {1.0f, 0.82f}};
    // Revs the clutch holds at a standing start with full throttle, as a share of the maximum.
    float launchRPMFraction = 0.5f;
    // Engine braking off the throttle at the maximum revs, as a share of the maximum torque.
    float engineBrakeFraction = 0.12f;
    // ---- gearbox ----
    std::vector<float> gearRatios{3.3f, 2.1f, 1.5f, 1.15f, 0.92f, 0.78f};
    float reverseGearRatio = 3.2f;
    float finalRatio = 3.6f;
    float gearShiftingTime = 0.2f;
    float gearShiftUpRPM = 6400.0f;
    float gearShiftDownRPM = 3000.0f;
    bool automaticGear = true;
    // While set the gearbox stays in neutral: the car cannot drive off (a race grid's hold).
    bool neutralHold = false;

    struct StepInput {
        float throttle = 0.0f;
        float brake = 0.0f;
        float handbrake = 0.0f;
        float forwardSpeed = 0.0f;     // m/s along the car, negative backwards
        float drivenWheelRPM = 0.0f;   // average of the driven wheels, signed
        float drivenWheelSlip = 0.0f;  // largest forward slip of the driven wheels
        bool engineRunning = true;
        float dt = 0.02f;
    };
    struct StepOutput {
        float wheelTorque = 0.0f;  // N·m for all driven wheels together, positive drives forward
        float throttle = 0.0f;     // the pedal that drives in the current direction
        float brake = 0.0f;        // the pedal that brakes in the current direction
    };
    StepOutput Step(const StepInput& in);

    // ---- readings ----
    float engineRPM() const { return rpm_; }
    // 0-based forward gear (also 0 in reverse).
    int currentGear() const { return gear_; }
    int gearCount() const { return static_cast<int>(gearRatios.size()); }
    // 1 forward, -1 reverse.
    int direction() const { return direction_; }
    bool changingGear() const { return shiftTimer_ > 0.0f; }
    bool inNeutral() const { return neutralHold; }
    // 1 engaged .. 0 slipping (standing start, shift, neutral).
    float clutch() const { return clutch_; }
    // Engine torque (N·m) for the revs at full throttle.
    float TorqueAt(float rpm) const;
    // The overall ratio of the gear in use.
    float TotalRatio() const;
    // Back to first gear, forward, engine at idle (a new car, a respawn).
    void Reset();

private:
    void ChooseDirection(const StepInput& in);
    void AutoShift(const StepInput& in, float coupledRPM);
    float NextRatio() const;

    float rpm_ = 800.0f;
    int gear_ = 0;
    int direction_ = 1;
    int shiftStep_ = 0;
    float shiftTimer_ = 0.0f;
    float settleTimer_ = 0.0f;
    float reverseTimer_ = 0.0f;
    float clutch_ = 0.0f;
};

}  // namespace smk
