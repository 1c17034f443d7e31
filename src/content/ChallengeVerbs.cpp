/*
 * Registers a command that places the player's car near a traffic car and a query that reads a
 * speed trap's sign. Both look up their scene objects afresh on each call, so they hold nothing
 * but the engine pointer. The command answers with an empty string when it worked and with the
 * reason when it did not.
 */
#include "content/ChallengeVerbs.h"

#include <cmath>
#include <optional>
#include <string>

#include "ai/TrafficManager.h"
#include "core/GameplaySceneManager.h"
#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/script/ScriptRunner.h"
#include "stunts/SpeedTrap.h"
#include "stunts/SpeedTrapSign.h"
#include "vehicle/CarController.h"
#include "vehicle/VehicleRegistry.h"

namespace smk {

namespace {
using Args = ScriptRunner::Args;
using Answer = ScriptRunner::Answer;

// Multiplies km/h into m/s: 90 becomes 25.
constexpr float kKmhToMs = 1.0f / 3.6f;
constexpr float kBehind = 12.0f;  // m behind the traffic car the pass starts

std::optional<float> Number(const std::string& text) {
    try {
        size_t used = 0;
        const float v = std::stof(text, &used);
        // Text left over after the number is refused, so "80kmh" fails, as do "inf" and "nan",
        // which stof itself accepts. Empty or out-of-range text makes stof throw and ends in the
        // catch.
        if (used != text.size() || !std::isfinite(v)) return std::nullopt;
        return v;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

GameObject* FirstTrafficCar() {
    GameplaySceneManager* scene = GameplaySceneManager::Instance;
    TrafficManager* traffic = scene ? scene->trafficManager.Get() : nullptr;
    if (!traffic) return nullptr;
    // The first usable entry in list order, not the nearest car.
    for (const Ref<GameObject>& car : traffic->TrafficVehiclesObjects)
        if (car) return car.Get();
    return nullptr;
}

// car-pass-traffic KMH GAP: the player's car GAP metres to the left of the first traffic car's
// centre line, a little behind it, heading its way at KMH.
std::string PassTraffic(Engine& e, const Args& a) {
    CarController* car = VehicleRegistry::Of(e).playerVehicle();
    if (!car || !car->rigidbody()) return "there is no player car";
    const auto kmh = Number(a[0]), gap = Number(a[1]);
    if (!kmh || !gap) return "car-pass-traffic needs KMH GAP as numbers";
    GameObject* traffic = FirstTrafficCar();
    if (!traffic) return "there is no traffic car";
    const Transform& t = traffic->transform();
    Vector3 ahead = t.forward();
    // Flattened so that a slope does not tilt the heading; normalising again keeps the distances
    // and the speed true.
    ahead.y = 0.0f;
    ahead = ahead.Normalized();
    // Heading along +z gives left = -x and a yaw of 0. A negative GAP therefore lands on the
    // right.
    const Vector3 left(-ahead.z, 0.0f, ahead.x);
    const float yaw = std::atan2(ahead.x, ahead.z) * Mathf::Rad2Deg;
    Rigidbody& body = *car->rigidbody();
    // With the traffic car at the origin heading along +z, a GAP of 3 gives (-3, 0.05, -12).
    body.SetPosition(t.position() - ahead * kBehind + left * *gap + Vector3(0.0f, 0.05f, 0.0f));
    body.SetRotation(Quaternion::Euler(0.0f, yaw, 0.0f));
    // Clears leftover spin, which would otherwise turn the car off its new heading.
    body.SetAngularVelocity(Vector3::zero);
    body.SetVelocity(ahead * (*kmh * kKmhToMs));
    return {};
}

// speed-trap-shown N: the speed the sign of trap N shows (-1 while dark).
Answer TrapShown(Engine& e, const Args& a) {
    GameObject* g = e.Find("SpeedTrap_" + a[0]);
    SpeedTrap* trap = g ? g->GetComponent<SpeedTrap>() : nullptr;
    if (!trap || !trap->Sign) return Answer::Fail("no speed trap " + a[0]);
    return Answer::Of(static_cast<long long>(trap->Sign->shownSpeed()));
}
}  // namespace

void AddChallengeVerbs(ScriptRunner& runner, Engine& engine) {
    Engine* e = &engine;
    // The counts 2 and 1 match the arguments the functions index, so change them together. The
    // engine must outlive the runner's use of these verbs.
    runner.AddCommand("car-pass-traffic", 2, [e](const Args& a) { return PassTraffic(*e, a); });
    runner.AddQuery("speed-trap-shown", 1, [e](const Args& a) { return TrapShown(*e, a); });
}

}  // namespace smk
