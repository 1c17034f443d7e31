#pragma once
// The steady drift round a 50 m circle and the jump off the map's biggest ramp.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "FigureDrive.h"
#include "content/map/MapData.h"
#include "vehicle/WheelCollider.h"

namespace smk::figures {

struct SteadyDrift {
    float meanAngle = 0.0f;  // degrees over the held window
    float minAngle = 0.0f;
    float maxAngle = 0.0f;
    float meanRadius = 0.0f;  // m
    float worstOff = 0.0f;    // m from the circle at worst
    float meanSpeed = 0.0f;   // km/h
    bool held = false;        // 30-60° all the window, within 5 m of the circle, at 80 km/h or more (-5 %)
};

// Steer (-1..1) that pursues a point ahead on the clockwise circle round `centre`.
inline float CircleSteer(FigureDrive& d, const Vector3& centre, float radius, float look) {
    const Vector3 p = d.position();
    Vector3 out{p.x - centre.x, 0, p.z - centre.z};
    out = out * (1.0f / std::max(out.Magnitude(), 1e-3f));
    const Vector3 aim = centre + out * radius + Vector3::Cross(Vector3::up, out) * look;
    const Vector3 local = d.car->transform().InverseTransformPoint(aim);
    const float alpha = std::atan2(local.x, local.z);
    const float wheel = std::atan(2.0f * d.car->wheelbase() * std::sin(alpha) / look) * Mathf::Rad2Deg;
    return std::clamp(wheel / std::max(1.0f, d.car->maxSteerNow()), -1.0f, 1.0f);
}

// The driver of the steady drift: a closed loop on the slide's angle, the circle and the speed.
// The throttle holds the angle (more throttle, more slide) and the speed; the wheel pursues the
// circle, counter-steers when the slide grows past its aim and steers in when the car runs wide
// (with a slow sum of the radius error, so a steady offset is worked away). When the speed runs
// over the aim, the aimed angle grows (a deeper slide scrubs speed) and the brake comes in a little.
struct DriftCircleDriver {
    static constexpr float kRadius = 50.0f, kSpeed = 80.0f;
    static constexpr float kStartAngle = 42.0f, kMinAim = 36.0f, kMaxAim = 50.0f;
    static constexpr float kAimPerKmh = 0.5f;       // degrees per second per km/h over the speed
    static constexpr float kThrottleBase = 0.5f;
    static constexpr float kThrottlePerDegree = 0.06f;
    static constexpr float kThrottlePerKmh = 0.05f;
    static constexpr float kSteerPerMetre = 0.03f;   // steer in per m run wide
    static constexpr float kSteerPerMetreSecond = 0.02f;
    static constexpr float kSteerPerDegree = 0.02f;  // counter-steer per degree over the aim
    static constexpr float kMaxRadiusSum = 40.0f;    // m·s
    static constexpr float kLook = 12.0f;            // m ahead on the circle
    // A touch of the brake with the throttle still on once the speed runs this far over: the
    // speed comes off without the slide dying, as a drifter's left foot does it.
    static constexpr float kBrakeFrom = 83.0f, kBrakePerKmh = 0.03f, kMaxBrake = 0.5f;

    Vector3 centre{kRadius, 0, 0};
    float aim = kStartAngle;
    float radiusSum = 0.0f;

    float Radius(FigureDrive& d) const {
        const Vector3 p = d.position();
        return Vector3{p.x - centre.x, 0, p.z - centre.z}.Magnitude();
    }
    void Step(FigureDrive& d) {
        const float dt = static_cast<float>(d.dt);
        const float v = d.body().velocity().Magnitude() * kKmh;
        const float angle = d.car->driftAngle();
        const float off = Radius(d) - kRadius;
        aim = std::clamp(aim + kAimPerKmh * (v - kSpeed) * dt, kMinAim, kMaxAim);
        radiusSum = std::clamp(radiusSum + off * dt, -kMaxRadiusSum, kMaxRadiusSum);
        const float throttle =
            std::clamp(kThrottleBase + kThrottlePerDegree * (aim - angle) + kThrottlePerKmh * (kSpeed - v), 0.0f, 1.0f);
        const float steer = CircleSteer(d, centre, kRadius, kLook) + kSteerPerMetre * off +
                            kSteerPerMetreSecond * radiusSum + kSteerPerDegree * (aim - angle);
        const float brake = std::clamp(kBrakePerKmh * (v - kBrakeFrom), 0.0f, kMaxBrake);
        d.Inputs(throttle, brake, std::clamp(steer, -1.0f, 1.0f), 0);
        d.Steps(1);
    }
};

// Drift mode, right-hand circle of 50 m at 80 km/h: up to speed on the circle, the handbrake
// pulled with the wheel at full lock until the tail steps out, then the closed-loop driver above.
inline SteadyDrift DriftCircle(const std::string& car, double dt) {
    constexpr float kRadius = DriftCircleDriver::kRadius, kSpeed = DriftCircleDriver::kSpeed;
    constexpr float kEntryAngle = 15.0f;
    constexpr double kMaxEntry = 0.6;
    DriftCircleDriver driver;
    FigureDrive d(car, dt, SetupBehaviour::kDrift);
    for (int i = 0; i < d.StepsFor(14.0); ++i) {
        const float v = d.car->forwardSpeed() * kKmh;
        d.Inputs(std::clamp((std::min(kSpeed, 30.0f + 5.0f * static_cast<float>(i * dt)) - v) * 0.2f + 0.3f, 0.0f, 1.0f),
                 0, CircleSteer(d, driver.centre, kRadius, 10.0f), 0);
        d.Steps(1);
    }
    for (int i = 0; i < d.StepsFor(kMaxEntry) && d.car->driftAngle() < kEntryAngle; ++i) {
        d.Inputs(1.0f, 0, 1.0f, 1.0f);
        d.Steps(1);
    }
    SteadyDrift r;
    r.minAngle = 1e9f;
    int n = 0;
    const int settle = d.StepsFor(4.0), window = d.StepsFor(5.0);
    for (int i = 0; i < settle + window; ++i) {
        driver.Step(d);
        if (i < settle) continue;
        const float angle = d.car->driftAngle();
        const float radius = driver.Radius(d);
        r.meanAngle += angle;
        r.minAngle = std::min(r.minAngle, angle);
        r.maxAngle = std::max(r.maxAngle, angle);
        r.meanRadius += radius;
        r.worstOff = std::max(r.worstOff, std::fabs(radius - kRadius));
        r.meanSpeed += d.body().velocity().Magnitude() * kKmh;
        ++n;
    }
    r.meanAngle /= static_cast<float>(n);
    r.meanRadius /= static_cast<float>(n);
    r.meanSpeed /= static_cast<float>(n);
    r.held = r.minAngle >= 30.0f && r.maxAngle <= 60.0f && r.worstOff <= 5.0f && r.meanSpeed >= 0.95f * kSpeed;
    return r;
}

// The map's biggest ramp (the highest launch; the steeper of equals).
inline MapRamp BiggestRamp() {
    std::ifstream in(std::string(SMK_SOURCE_DIR) + "/assets/Maps/open_map.json");
    std::stringstream text;
    text << in.rdbuf();
    MapData map;
    std::string error;
    MapRamp best;
    best.height = 0.0f;
    if (!MapData::FromJson(text.str(), map, error)) return best;
    for (const MapRamp& r : map.ramps) {
        if (r.height > best.height || (r.height == best.height && r.length < best.length)) best = r;
    }
    return best;
}

struct Jump {
    float takeOff = 0.0f;  // km/h at the ramp's lip
    float airTime = 0.0f;  // s without a wheel down
    bool onWheels = false;  // on all four wheels and upright 3 s after touching down
    bool putBack = false;   // needed putting back on its wheels
    float worstTilt = 0.0f;  // degrees of the body's up from the world's, in the air
};

inline Jump RampJump(const std::string& car, double dt, const MapRamp& ramp, float speedKmh) {
    FigureDrive d(car, dt, SetupBehaviour::kDrift, {0, 0.05f, -120.0f});
    const float h = ramp.height, l = ramp.length, w = ramp.width * 0.5f;
    std::vector<Vector3> v{{-w, 0, 0}, {-w, h, l}, {w, h, l}, {w, 0, 0}, {-w, 0, l}, {w, 0, l}};
    auto mesh = std::make_shared<PhysicsMesh>(std::move(v), std::vector<int>{0, 1, 2, 0, 2, 3, 4, 1, 2, 4, 2, 5});
    auto* col = d.engine.CreateObject("Ramp")->AddComponent<MeshCollider>();
    col->SetSharedMesh(mesh);
    col->SetSharedMaterial(VehicleSettings::Of(d.engine).asphaltMaterial);
    Jump j;
    int putBacks = 0;
    d.car->putBackOnWheels.Subscribe([&putBacks] { ++putBacks; });
    d.Seconds(1.0);
    d.body().SetVelocity(Vector3::forward * (speedKmh / kKmh));
    for (const CarWheel& w : d.car->wheels) w.collider->SetAngularVelocity(speedKmh / kKmh / w.collider->radius);
    d.Inputs(1, 0, 0, 0);
    bool flown = false;
    int landedFor = 0;
    for (int i = 0; i < d.StepsFor(20.0); ++i) {
        d.Steps(1);
        if (d.position().z < l) j.takeOff = d.car->speed();
        const bool air = !d.car->anyWheelGrounded() && d.position().z > l;
        if (air) {
            flown = true;
            j.airTime += static_cast<float>(dt);
            j.worstTilt = std::max(j.worstTilt, std::acos(std::clamp(d.car->transform().up().y, -1.0f, 1.0f)) * Mathf::Rad2Deg);
        }
        if (flown && !air) ++landedFor;
        if (landedFor >= d.StepsFor(3.0)) break;
    }
    j.onWheels = flown && d.car->isGrounded() && d.car->transform().up().y > 0.95f;
    j.putBack = putBacks > 0;
    return j;
}

}  // namespace smk::figures
