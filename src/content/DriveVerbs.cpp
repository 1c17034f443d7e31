/*
 * Two commands move the player's car and four queries report on it or on the chase camera. Each
 * handler looks the car up again when it runs, so no car pointer is kept between calls. A command
 * returns an empty string on success and a message otherwise; a query returns an Answer with a
 * value or a failure. car-lift and car-rebound share a LandingWatch component on the car: the
 * command adds or resets it, the fixed updates fill it and the query reads it, so the lift has to
 * come first.
 */
#include "content/DriveVerbs.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/script/ScriptRunner.h"
#include "engine/physics/Collider.h"
#include "vehicle/CarCamera.h"
#include "vehicle/CarController.h"
#include "vehicle/VehicleRegistry.h"

namespace smk {

namespace {
using Args = ScriptRunner::Args;
using Answer = ScriptRunner::Answer;

constexpr const char* kNoCar = "there is no player car";
constexpr float kKmhToMs = 1.0f / 3.6f;
constexpr float kProbeHeight = 200.0f;  // the ground is looked for from this high

// Watches a lifted car land: the highest its centre of mass gets after the first wheel touches.
class LandingWatch : public Component {
public:
    // Latches on the first wheel contact and stays true through the bounce, until the next
    // car-lift clears it.
    bool landed = false;
    // A world height, not a height above the ground; it means something only once `landed` is
    // true.
    float highest = 0.0f;
    void FixedUpdate() override {
        auto* car = GetComponent<CarController>();
        Rigidbody* body = car ? car->rigidbody() : nullptr;
        if (!body) return;
        landed = landed || car->anyWheelGrounded();
        if (landed) highest = std::max(highest, body->worldCenterOfMass().y);
    }
};

// The whole text has to be a finite number. "12abc" stops after two characters and is refused,
// "inf" and "nan" parse but fail isfinite, and stof throws on empty or out-of-range text, which
// also ends as nullopt.
std::optional<float> Number(const std::string& text) {
    try {
        size_t used = 0;
        const float v = std::stof(text, &used);
        if (used != text.size() || !std::isfinite(v)) return std::nullopt;
        return v;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<int> Axis(const std::string& a) {
    if (a == "x") return 0;
    if (a == "y") return 1;
    if (a == "z") return 2;
    return std::nullopt;
}

// Any axis other than 0 or 1 reads z, so callers pass only what Axis() returned.
float Component3(const Vector3& v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }

CarController* PlayerCar(Engine& e) { return VehicleRegistry::Of(e).playerVehicle(); }

// car-place X Z YAW [KMH]: on the ground at X, Z, heading YAW degrees, moving ahead at KMH.
std::string Place(Engine& e, const Args& a) {
    CarController* car = PlayerCar(e);
    if (!car || !car->rigidbody()) return kNoCar;
    const auto x = Number(a[0]), z = Number(a[1]), yaw = Number(a[2]);
    // A missing speed means standing still, while one that is given but unreadable is nullopt and
    // refuses the whole command.
    const auto kmh = a.size() > 3 ? Number(a[3]) : std::optional<float>(0.0f);
    if (!x || !z || !yaw || !kmh) return "car-place needs X Z YAW [KMH] as numbers";
    PhysicsWorld& world = PhysicsWorld::Of(e);
    float ground = 0.0f;
    // The ray runs from y = 200 down to y = -200. The car's own body is skipped, or a car already
    // at X, Z would be set on its own roof; with no other hit the ground stays at 0.
    for (const RaycastHit& h : world.RaycastAll({*x, kProbeHeight, *z}, Vector3::down, 2.0f * kProbeHeight)) {
        if (h.rigidbody.Get() == car->rigidbody()) continue;
        ground = h.point.y;
        break;
    }
    Rigidbody& body = *car->rigidbody();
    const Quaternion heading = Quaternion::Euler(0.0f, *yaw, 0.0f);
    body.SetPosition({*x, ground + 0.05f, *z});
    body.SetRotation(heading);
    body.SetAngularVelocity(Vector3::zero);
    // The speed follows the new heading, not the old one: 36 km/h gives 10 m/s along the turned
    // forward axis, and a negative KMH moves the car backwards.
    body.SetVelocity(heading * Vector3::forward * (*kmh * kKmhToMs));
    return {};
}

// car-lift M: M metres straight up, stopped, and watched until it lands.
std::string Lift(Engine& e, const Args& a) {
    CarController* car = PlayerCar(e);
    if (!car || !car->rigidbody()) return kNoCar;
    const auto m = Number(a[0]);
    if (!m || *m < 0.0f) return "car-lift needs a height in metres";
    Rigidbody& body = *car->rigidbody();
    body.SetPosition(body.position() + Vector3::up * *m);
    // Old motion would add to the drop, so the car falls from rest and the height alone sets the
    // landing speed.
    body.SetVelocity(Vector3::zero);
    body.SetAngularVelocity(Vector3::zero);
    // One watch per car is reused, so repeated lifts don't pile up components.
    auto* watch = car->GetComponent<LandingWatch>();
    if (!watch) watch = car->gameObject().AddComponent<LandingWatch>();
    // Without this reset an earlier landing would still count, and the lifted height itself would
    // be taken for the bounce.
    watch->landed = false;
    watch->highest = 0.0f;
    return {};
}
}  // namespace

void AddDriveVerbs(ScriptRunner& runner, Engine& engine) {
    // The handlers keep this pointer, so the engine has to outlive their registration in the
    // runner.
    Engine* e = &engine;
    runner.AddCommand("car-place", 3, [e](const Args& a) { return Place(*e, a); });
    runner.AddCommand("car-lift", 1, [e](const Args& a) { return Lift(*e, a); });
    runner.AddQuery("car-velocity", 1, [e](const Args& a) -> Answer {
        CarController* car = PlayerCar(*e);
        const auto axis = Axis(a[0]);
        if (!axis) return Answer::Fail("car-velocity takes x, y or z");
        if (!car || !car->rigidbody()) return Answer::Fail(kNoCar);
        return Answer::Of(static_cast<double>(Component3(car->rigidbody()->velocity(), *axis)));
    });
    runner.AddQuery("car-at", 1, [e](const Args& a) -> Answer {
        CarController* car = PlayerCar(*e);
        const auto axis = Axis(a[0]);
        if (!axis) return Answer::Fail("car-at takes x, y or z");
        if (!car) return Answer::Fail(kNoCar);
        return Answer::Of(static_cast<double>(Component3(car->transform().position(), *axis)));
    });
    // What the chase camera stands in: "open", "car" (the player's) or the object's name.
    runner.AddQuery("camera-in", 0, [e](const Args&) -> Answer {
        CarController* car = PlayerCar(*e);
        auto* camera = e->FindObjectOfType<CarCamera>();
        if (!car || !camera) return Answer::Fail("there is no chase camera and player car");
        constexpr float kProbe = 0.1f;  // m: a camera this close to a surface sees through it
        const auto inside = PhysicsWorld::Of(*e).OverlapSphere(camera->transform().position(), kProbe,
                                                               LayerMask::Everything(), QueryTriggerInteraction::Ignore);
        // The player's car wins over anything else the probe touches; otherwise the first collider
        // in the list names the answer.
        for (Collider* c : inside)
            if (c->attachedRigidbody() == car->rigidbody()) return Answer::Of(std::string("car"));
        return Answer::Of(inside.empty() ? std::string("open") : inside.front()->gameObject().name());
    });
    runner.AddQuery("car-rebound", 0, [e](const Args&) -> Answer {
        CarController* car = PlayerCar(*e);
        auto* watch = car ? car->GetComponent<LandingWatch>() : nullptr;
        if (!watch || !car->rigidbody()) return Answer::Fail("no car has been lifted with car-lift");
        if (!watch->landed) return Answer::Fail("the lifted car has not landed yet");
        // The bounce is measured against where the car is now, so ask once it has settled: a peak
        // of 0.9 and a rest height of 0.6 give 0.3.
        return Answer::Of(static_cast<double>(watch->highest - car->rigidbody()->worldCenterOfMass().y));
    });
}

}  // namespace smk
