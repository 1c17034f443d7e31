/*
 * Drives a car through braking, handbrake flicks, a held drift, parking on a slope and steady
 * cornering, and prints what it measures. Nothing here is asserted, so the printed figures are the
 * result. Most runs build a fresh scene, apply the tuning with Mode, let the car settle for a
 * second, bring it up to speed with ToSpeed and then set the inputs step by step. Many tuning
 * values come from environment variables, so they can be varied without a rebuild. The loops and
 * printed times count 50 steps to a second.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include "vehicle_test_scene.h"

namespace smk {
using namespace vehicle_test;

// An unset variable gives the default d. One that is set but holds no number gives 0, because atof
// returns 0 for it.
static float Env(const char* n, float d) { const char* v = getenv(n); return v ? static_cast<float>(atof(v)) : d; }

// Both presets are rewritten whichever mode is asked for: index 2 for drift, index 1 for grip.
// They are filled in before SetBehavior selects one. The changes go to this scene's engine
// settings and to the given controller.
static void Mode(Scene& s, CarController& c, bool drift) {
    auto& st = VehicleSettings::Of(s.engine);
    BehaviourPreset& dp = st.behaviorTypes[2];
    dp.steerHelperLinearVelStrength = Env("DL", 0.05f); dp.steerHelperAngularVelStrength = Env("DA", 0.0f);
    dp.tractionHelperStrength = Env("DT", 0.2f); dp.TCS = false; dp.counterSteering = true; dp.counterSteeringFactor = Env("DC", 1.2f);
    dp.frontSidewaysGrip = Env("DF", 2.2f); dp.rearSidewaysGrip = Env("DR", 1.6f); dp.driftSpeedKeep = Env("DK", 0.3f); dp.angularDrag = Env("DD", 1.0f); dp.handbrakeYawAssist = Env("DY", 3.0f);
    BehaviourPreset& gp = st.behaviorTypes[1];
    // The number in GE acts as a switch: above 0 turns ESP on, 0 turns it off.
    gp.ESP = Env("GE", 1) > 0; gp.angularDrag = Env("GD", 0.1f); gp.steerHelperLinearVelStrength = Env("GL", 0.3f); gp.steerHelperAngularVelStrength = Env("GA", 0.25f); gp.frontSidewaysGrip = Env("GF", 1.0f); gp.rearSidewaysGrip = Env("GR", 1.0f);
    st.SetBehavior(drift ? 2 : 1);
    auto& g0 = st.groundMaterials[0];
    // The surface changes with the mode as well: drift gets a quarter of the sideways stiffness,
    // 0.5 against 2.0.
    g0.forwardStiffness = 3; g0.sidewaysStiffness = drift ? 0.5f : 2.0f; g0.damp = 0.8f; g0.slip = drift ? 0.3f : 0.4f;
    c.steerAngle = 40; c.steeringSensitivity = 1.5f; c.highspeedsteerAngle = 10; c.highspeedsteerAngleAtspeed = 180;
    
}

static void ToSpeed(Scene& s, CarController& c, float kmh) {
    // Gives up after 1500 steps, or 30 s, so a car that can't reach kmh is handed back slower. The
    // throttle is released at the end; steering and brakes are left as they were.
    for (int i = 0; i < 50 * 30 && c.speed() < kmh; ++i) { c.throttleInput = 1; s.Steps(1); }
    c.throttleInput = 0;
}

TEST(Scratch, Brake) {
    Scene s; s.Ground(); BuiltCar car = s.Car(); Mode(s, *car.controller, true);
    s.Seconds(1.0);
    ToSpeed(s, *car.controller, 100);
    Vector3 p0 = car.root->transform().position(); float v0 = car.controller->speed();
    car.controller->brakeInput = 1;
    int n = 0;
    // Stops at 0.5 rather than 0, since a simulated car may never read exactly zero, and after 500
    // steps at the latest. 150 steps would print as 3.00 s.
    while (car.controller->speed() > 0.5f && n < 500) { s.Steps(1); ++n; }
    printf("brake from %.1f: %.2f m in %.2f s abs=%d\n", v0, Vector3::Distance(p0, car.root->transform().position()), n * 0.02, car.controller->ABSAct());
}

static void Flick(bool drift) {
    // SA is applied after Mode because Mode sets steerAngle to 40 itself.
    Scene s; s.Ground(); CarBlueprint bp; bp.inertiaShare.y = Env("YI", 0.7f); BuiltCar car = s.Car(bp); CarController& c = *car.controller; Mode(s, c, drift); c.steerAngle = Env("SA", 40);
    s.Seconds(1.0);
    ToSpeed(s, c, 100);
    float hold = Env("HOLD", 0.4f);
    // -1 means the event has not happened. A run that never drifts therefore prints its drift
    // start as -0.02 s.
    float maxA = 0, minUp = 1; int onAt = -1; int backAt = -1; int peakAt = -1;
    // Length of the flick in steps: the default 0.4 s gives 20.
    int rel = static_cast<int>(hold * 50);
    for (int i = 0; i < 50 * 4; ++i) {
        if (i < rel) { c.steerInput = -1; c.handbrakeInput = 1; c.throttleInput = 0; }
        else { c.steerInput = 0; c.handbrakeInput = 0; c.throttleInput = Env("THR", 0.4f); }
        s.Steps(1);
        if (c.isDrifting() && onAt < 0) onAt = i;
        maxA = std::max(maxA, c.driftAngle());
        minUp = std::min(minUp, car.root->transform().up().y);
        // maxA already includes this step, so the test holds when the angle sets or equals the
        // maximum. Peaks during the flick itself are not marked.
        if (i >= rel && c.driftAngle() >= maxA) { peakAt = i; }
        if (peakAt >= 0 && backAt < 0 && c.driftAngle() < 8) backAt = i;
        // One row each 0.2 s, plus one at the moment of release.
        if (i % 10 == 0 || i == rel) printf("%s t=%.2f ang=%.1f v=%.1f yawr=%.2f up=%.3f gear=%d steer=%.1f\n", drift?"D":"G", i*0.02, c.driftAngleSigned(), c.speed(), car.root->GetComponent<Rigidbody>()->angularVelocity().y, car.root->transform().up().y, c.currentGear(), c.steerAngleNow());
    }
    printf("%s: drift on %.2f s, max %.1f deg, back below 8 %.2f s after release, min up %.3f\n", drift ? "DRIFT" : "GRIP", onAt * 0.02, maxA, (backAt - rel) * 0.02, minUp);
}
TEST(Scratch, FlickDrift) { Flick(true); }
TEST(Scratch, FlickGrip) { Flick(false); }
}
namespace smk {
TEST(Scratch, Sustain) {
    using namespace vehicle_test;
    Scene s; s.Ground(); CarBlueprint bp; BuiltCar car = s.Car(bp); CarController& c = *car.controller; Mode(s, c, Env("DRIFT", 1) > 0);
    s.Seconds(1.0);
    ToSpeed(s, c, Env("V", 80));
    float minUp = 1;
    for (int i = 0; i < 50 * 8; ++i) {
        // Three phases: a handbrake flick up to 0.4 s, steering and throttle held up to 5 s, then
        // straight wheels with light throttle up to 8 s. The handbrake stays released in the last
        // phase from the one before.
        float t = i * 0.02f;
        if (t < 0.4f) { c.steerInput = -1; c.handbrakeInput = 1; c.throttleInput = 0; }
        else if (t < 5.0f) { c.steerInput = Env("ST", -0.5f); c.handbrakeInput = 0; c.throttleInput = Env("THR", 0.8f); }
        else { c.steerInput = 0; c.throttleInput = 0.3f; }
        s.Steps(1);
        minUp = std::min(minUp, car.root->transform().up().y);
        if (i % 15 == 0) printf("t=%.2f ang=%.1f v=%.1f yawr=%.2f gear=%d steer=%.1f drift=%d rpm=%.0f\n", t, c.driftAngleSigned(), c.speed(), car.root->GetComponent<Rigidbody>()->angularVelocity().y, c.currentGear(), c.steerAngleNow(), c.isDrifting(), c.engineRPM());
    }
    printf("min up %.3f\n", minUp);
}
}
namespace smk {
TEST(Scratch, Slope) {
    using namespace vehicle_test;
    for (float yaw : {0.0f, 180.0f, 90.0f}) {
        Scene s; s.Ground(200, 10.0f); CarBlueprint bp;
        float y = std::tan(10.0f * Mathf::Deg2Rad) * 0.0f;
        BuiltCar car = s.Car(bp, {0, y + 0.05f, 0}, yaw);
        // The yaw is applied first and the tilt after it, about the world's x axis, so the car
        // leans with the ground whichever way it faces. Swapping the factors would tilt it about
        // its own axis instead.
        car.root->transform().SetRotation(Quaternion::Euler(-10.0f, 0, 0) * Quaternion::Euler(0, yaw, 0));
        CarController& c = *car.controller;
        c.handbrakeInput = 1;
        // The car starts slightly above the ground. Settling before p0 is taken keeps that drop
        // out of the measured creep.
        s.Seconds(2.0);
        Vector3 p0 = car.root->transform().position();
        s.Seconds(10.0);
        Vector3 p1 = car.root->transform().position();
        printf("yaw %.0f: moved %.4f m in 10 s, held=%d %d %d %d\n", yaw, Vector3::Distance(p0, p1), car.wheels[0]->isHeld(), car.wheels[1]->isHeld(), car.wheels[2]->isHeld(), car.wheels[3]->isHeld());
    }
}
TEST(Scratch, Corner) {
    using namespace vehicle_test;
    // Six runs, two modes by three steering inputs, each in its own scene so nothing carries over.
    for (int drift = 0; drift < 2; ++drift) for (float st : {0.2f, 0.5f, 1.0f}) {
        Scene s; s.Ground(); BuiltCar car = s.Car(); CarController& c = *car.controller; Mode(s, c, drift);
        s.Seconds(1.0); ToSpeed(s, c, 90);
        float maxA = 0, minUp = 1, vEnd = 0;
        // vEnd is overwritten at each step and so ends as the final speed, while maxA and minUp
        // keep the extremes of the whole five seconds.
        for (int i = 0; i < 50 * 5; ++i) { c.steerInput = st; c.throttleInput = 0.5f; s.Steps(1); maxA = std::max(maxA, c.driftAngle()); minUp = std::min(minUp, car.root->transform().up().y); vEnd = c.speed(); }
        printf("%s steer %.1f: max angle %.1f, min up %.3f, end speed %.1f, yaw %.2f\n", drift ? "drift" : "grip", st, maxA, minUp, vEnd, car.root->GetComponent<Rigidbody>()->angularVelocity().y);
    }
}
}
