/*
 * Two script verbs that stage and measure police chases. The command moves a police car to a spot
 * near the player's car and starts its chase; the query counts the cars that are chasing. Both
 * reach the police cars through the traffic system's singleton, which may be absent: the command
 * then answers with an error text and the query with zero.
 */
#include "content/TrafficVerbs.h"

#include <cmath>
#include <string>

#include "ai/PoliceAI.h"
#include "ai/TrafficManager.h"
#include "ai/TrafficSystem.h"
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/script/ScriptRunner.h"
#include "vehicle/CarController.h"
#include "vehicle/VehicleRegistry.h"

namespace smk {

namespace {
using Args = ScriptRunner::Args;
using Answer = ScriptRunner::Answer;

constexpr float kOncomingLane = 6.f;  // m to the left of the player's car
constexpr float kLift = 0.1f;

TrafficManager* Traffic() { return TrafficSystem::Instance ? TrafficSystem::Instance->manager.Get() : nullptr; }

// An empty string means success, other text is the error to report. The checks all come before the
// first move, so a refused call leaves the police car where it was.
std::string ChaseBehind(Engine& e, const Args& a) {
    CarController* car = VehicleRegistry::Of(e).playerVehicle();
    if (!car) return "there is no player car";
    float distance = 0.f;
    try {
        size_t used = 0;
        distance = std::stof(a[0], &used);
        // stof stops at the first character it cannot read, so 12abc gives 12 with used at 2 and
        // is refused here. Texts such as nan and inf parse in full and need the isfinite test.
        if (used != a[0].size() || !std::isfinite(distance)) return "police-chase needs a distance in metres";
    } catch (const std::exception&) {
        return "police-chase needs a distance in metres";
    }
    TrafficManager* traffic = Traffic();
    PoliceAI* police = nullptr;
    if (traffic)
        for (auto& p : traffic->PoliceVehiclesObjects)
            if (p && !police) police = p->GetComponent<PoliceAI>();
    if (!police) return "there is no police car";
    Vector3 ahead = car->transform().forward();
    ahead.y = 0.f;
    ahead = ahead.Normalized();
    // In the oncoming lane, turned toward the player's car.
    const Vector3 left{-ahead.z, 0.f, ahead.x};
    const Vector3 at = car->transform().position() + ahead * distance + left * kOncomingLane;
    Vector3 face = car->transform().position() - at;
    face.y = 0.f;
    Transform& t = police->transform();
    t.SetPositionAndRotation(at + Vector3{0, kLift, 0}, Quaternion::LookRotation(face.Normalized()));
    // The body gets the new pose as well as the transform, and its speeds are cleared so that the
    // car does not carry its old motion into the new place.
    if (auto* body = police->GetComponent<Rigidbody>()) {
        body->SetPosition(t.position());
        body->SetRotation(t.rotation());
        body->SetAngularVelocity(Vector3::zero);
        body->SetVelocity(Vector3::zero);
    }
    police->StartChase(&car->gameObject());
    return {};
}

Answer Chasing() {
    TrafficManager* traffic = Traffic();
    long long n = 0;
    if (traffic)
        for (auto& p : traffic->PoliceVehiclesObjects)
            if (PoliceAI* police = p ? p->GetComponent<PoliceAI>() : nullptr) n += police->isChasing ? 1 : 0;
    return Answer::Of(n);
}
}  // namespace

void AddTrafficVerbs(ScriptRunner& runner, Engine& engine) {
    Engine* e = &engine;
    runner.AddCommand("police-chase", 1, [e](const Args& a) { return ChaseBehind(*e, a); });
    runner.AddQuery("police-chasing", 0, [](const Args&) { return Chasing(); });
}

}  // namespace smk
