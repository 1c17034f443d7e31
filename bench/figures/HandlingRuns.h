#pragma once
// The handling runs of the driving table, each on a fresh drive of one car at one fixed step.
#include <algorithm>
#include <cmath>
#include <string>

#include "FigureDrive.h"

namespace smk::figures {

struct Handling {
    double zeroToHundred = 0.0;  // s
    float topSpeed = 0.0f;       // km/h, throttle alone
    float nitroTop = 0.0f;       // km/h, nitro held from the top speed until it runs out
    float braking = 0.0f;        // m from 100 km/h to a stop
    float gripG = 0.0f;          // skid pad, 50 m circle, grip mode
    float driftModeG = 0.0f;     // the same circle in drift mode
    float flickAngle = 0.0f;     // degrees, largest drift angle of the 100 km/h handbrake flick
    float flickPath = 0.0f;      // degrees the path turned in the 2 s from the flick
    float turnPath = 0.0f;       // degrees the path turned in 1.5 s of the 60 km/h handbrake turn
    bool turnSettled = false;    // the car came out of the turn straight and upright
    float reverseTop = 0.0f;     // km/h backwards on the brake pedal alone
};

inline double ZeroToHundred(const std::string& car, double dt) {
    FigureDrive d(car, dt, SetupBehaviour::kDrift, {0, 0.05f, -3500});
    d.Seconds(1.0);
    return d.AccelerateTo(100.0f);
}

// Throttle held until the speed stops rising; then the nitro held until it has burnt out.
inline void TopSpeeds(const std::string& car, double dt, Handling& h) {
    FigureDrive d(car, dt, SetupBehaviour::kDrift, {0, 0.05f, -3900});
    d.Seconds(1.0);
    d.Inputs(1, 0, 0, 0);
    float best = 0.0f, lastCheck = 0.0f;
    for (int second = 0; second < 70; ++second) {
        d.Seconds(1.0);
        best = std::max(best, d.car->speed());
        if (second > 10 && second % 3 == 0) {
            if (best - lastCheck < 0.3f) break;
            lastCheck = best;
        }
    }
    h.topSpeed = best;
    float boosted = d.car->speed();
    d.Inputs(1, 0, 0, 0, 1);
    for (int i = 0; i < d.StepsFor(6.0); ++i) {
        d.Steps(1);
        boosted = std::max(boosted, d.car->speed());
    }
    h.nitroTop = boosted;
}

inline float Braking(const std::string& car, double dt, int mode = SetupBehaviour::kDrift) {
    FigureDrive d(car, dt, mode, {0, 0.05f, -3500});
    d.Seconds(1.0);
    d.AccelerateTo(100.0f);
    const Vector3 start = d.position();
    d.Inputs(0, 1, 0, 0);
    for (int i = 0; i < d.StepsFor(10.0) && d.car->speed() > 0.5f; ++i) d.Steps(1);
    return Vector3::Distance(start, d.position());
}

inline float ReverseTop(const std::string& car, double dt) {
    FigureDrive d(car, dt, SetupBehaviour::kDrift);
    d.Inputs(0, 1, 0, 0);
    float best = 0.0f;
    for (int i = 0; i < d.StepsFor(12.0); ++i) {
        d.Steps(1);
        if (d.car->forwardSpeed() < 0.0f) best = std::max(best, d.car->speed());
    }
    return best;
}

// Round a 50 m circle, the target speed rising slowly; the skid pad's figure is the highest
// sideways acceleration held for a second on the circle (within 3 m of it) without sliding.
inline float SkidPad(const std::string& car, double dt, int mode) {
    constexpr float kRadius = 50.0f;
    const Vector3 centre{kRadius, 0, 0};
    FigureDrive d(car, dt, mode);
    float target = 40.0f;
    float best = 0.0f, sumV2 = 0.0f, sumR = 0.0f, worstOff = 0.0f, worstSlide = 0.0f;
    int n = 0;
    const int window = d.StepsFor(1.0);
    for (int i = 0; i < d.StepsFor(120.0); ++i) {
        const Vector3 p = d.position();
        Vector3 out = Vector3{p.x - centre.x, 0, p.z - centre.z};
        const float r = out.Magnitude();
        out = out * (1.0f / std::max(r, 1e-3f));
        // Clockwise seen from above (a right-hand turn): the tangent is up × out.
        const Vector3 tangent = Vector3::Cross(Vector3::up, out);
        const float look = std::max(8.0f, 0.6f * std::fabs(d.car->forwardSpeed()));
        const Vector3 aim = centre + out * kRadius + tangent * look;
        const Vector3 local = d.car->transform().InverseTransformPoint(aim);
        const float alpha = std::atan2(local.x, local.z);
        const float wheel = std::atan(2.0f * d.car->wheelbase() * std::sin(alpha) / look) * Mathf::Rad2Deg;
        const float steer = std::clamp(wheel / std::max(1.0f, d.car->maxSteerNow()), -1.0f, 1.0f);
        const float v = d.car->forwardSpeed() * kKmh;
        const float throttle = std::clamp((target - v) * 0.2f + 0.25f, 0.0f, 1.0f);
        d.Inputs(throttle, 0, steer, 0);
        d.Steps(1);
        if (i > d.StepsFor(8.0)) target += static_cast<float>(dt) * 0.5f;
        const float speed = d.body().velocity().Magnitude();
        sumV2 += speed * speed;
        sumR += r;
        worstOff = std::max(worstOff, std::fabs(r - kRadius));
        worstSlide = std::max(worstSlide, d.car->driftAngle());
        if (++n == window) {
            const float g = sumV2 / static_cast<float>(n) / (sumR / static_cast<float>(n)) / kG;
            if (worstOff < 3.0f && worstSlide < 12.0f) best = std::max(best, g);
            if (worstOff > 12.0f) break;
            n = 0;
            sumV2 = sumR = worstOff = worstSlide = 0.0f;
        }
    }
    return best;
}

// From a steady 100 km/h in drift mode: full left lock with the handbrake for 0.4 s, then the
// wheel let go with a little throttle.
inline void Flick(const std::string& car, double dt, Handling& h) {
    FigureDrive d(car, dt, SetupBehaviour::kDrift, {0, 0.05f, -3000});
    d.Seconds(1.0);
    d.AccelerateTo(100.0f);
    const float start = d.PathHeading();
    const int hold = d.StepsFor(0.4);
    for (int i = 0; i < d.StepsFor(2.0); ++i) {
        if (i < hold) {
            d.Inputs(0, 0, -1, 1);
        } else {
            d.Inputs(0.4f, 0, 0, 0);
        }
        d.Steps(1);
        h.flickAngle = std::max(h.flickAngle, d.car->driftAngle());
    }
    h.flickPath = std::fabs(Mathf::DeltaAngle(start, d.PathHeading()));
}

// From 60 km/h in drift mode: full lock and the handbrake for 0.5 s, then the lock held on part
// throttle; the path's turn after 1.5 s. Then the wheel is let go: the car should be straight,
// upright and no longer spinning 3 s later.
inline void HandbrakeTurn(const std::string& car, double dt, Handling& h) {
    FigureDrive d(car, dt, SetupBehaviour::kDrift, {0, 0.05f, -3000});
    d.Seconds(1.0);
    d.AccelerateTo(60.0f);
    const float start = d.PathHeading();
    const int hold = d.StepsFor(0.5);
    for (int i = 0; i < d.StepsFor(1.5); ++i) {
        d.Inputs(i < hold ? 0.0f : 0.4f, 0, 1, i < hold ? 1.0f : 0.0f);
        d.Steps(1);
    }
    h.turnPath = std::fabs(Mathf::DeltaAngle(start, d.PathHeading()));
    d.Inputs(0.3f, 0, 0, 0);
    d.Seconds(3.0);
    const float spin = std::fabs(Vector3::Dot(d.body().angularVelocity(), d.car->transform().up()));
    h.turnSettled = d.car->driftAngle() < 10.0f && spin < 0.3f && d.car->transform().up().y > 0.95f;
}

}  // namespace smk::figures
