/*
 * Gives the script runner verbs that put the player's car in front of a race's gate, run frames
 * until a race reaches a phase, and read a race's state. Each verb takes the race's name first and
 * looks its object up again on every call, so nothing is cached between calls. Commands return an
 * empty string on success and the reason otherwise, while queries wrap a value or a failure in an
 * Answer. Entering a race only sets the car's pose and velocity and runs no frame, so a script has
 * to run frames afterwards, for instance by waiting for a phase.
 */
#include "content/RaceVerbs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/script/ScriptRunner.h"
#include "stunts/EventManager.h"
#include "stunts/StartEventTrigger.h"
#include "vehicle/CarController.h"
#include "vehicle/VehicleRegistry.h"

namespace smk {

namespace {
using Args = ScriptRunner::Args;
using Answer = ScriptRunner::Answer;

constexpr float kKmhToMs = 1.0f / 3.6f;
constexpr float kRunUp = 5.0f;      // m before the gate the car is put
constexpr float kEnterKmh = 30.0f;  // and the speed it drives in at

// Inactive objects are searched too, because a race's event object stays inactive until its gate
// fires. Null means either an unknown name or an object without an EventManager.
EventManager* Race(Engine& e, const std::string& name) {
    GameObject* g = e.FindIncludingInactive(name);
    return g ? g->GetComponent<EventManager>() : nullptr;
}

// Scripts compare against these exact words in race-until and race-phase, so renaming one changes
// what scripts must write.
const char* PhaseName(EventManager::Phase p) {
    switch (p) {
        case EventManager::Phase::Idle: return "idle";
        case EventManager::Phase::Grid: return "grid";
        case EventManager::Phase::Held: return "held";
        case EventManager::Phase::Racing: return "racing";
        case EventManager::Phase::Results: return "results";
    }
    return "idle";
}

// race-enter NAME: the player's car a run-up before the race's gate, driving into it.
std::string Enter(Engine& e, const Args& a) {
    CarController* car = VehicleRegistry::Of(e).playerVehicle();
    if (!car || !car->rigidbody()) return "there is no player car";
    // The gate's name is derived from the race's: TownRace gives TownRaceTrigger.
    GameObject* gate = e.FindIncludingInactive(a[0] + "Trigger");
    if (!gate || !gate->GetComponent<StartEventTrigger>()) return "no race gate " + a[0];
    const Transform& t = gate->transform();
    Vector3 ahead = t.forward();
    ahead.y = 0.0f;
    ahead = ahead.Normalized();
    Vector3 at = t.position() - ahead * kRunUp;
    at.y = 0.1f;
    Rigidbody& body = *car->rigidbody();
    body.SetPosition(at);
    // Yaw is measured from +z, hence atan2(x, z): a gate facing (1, 0, 0) gives 90 degrees.
    body.SetRotation(Quaternion::Euler(0.0f, std::atan2(ahead.x, ahead.z) * Mathf::Rad2Deg, 0.0f));
    body.SetAngularVelocity(Vector3::zero);
    // 30 km/h is 8.33 m/s, so the 5 m run-up takes about 0.6 s if the speed holds.
    body.SetVelocity(ahead * (kEnterKmh * kKmhToMs));
    return {};
}

// The opponents in slot order (the player is not one of them).
const EventManager::Entrant* Opponent(const EventManager& race, int i) {
    // Standings change as cars overtake, so sorting by slot keeps index i on the same car. With
    // the player in slot 2 of slots 1 to 3, index 0 is slot 1 and index 1 is slot 3; an index out
    // of range gives null.
    int seen = 0;
    std::vector<const EventManager::Entrant*> order = race.Standings();
    std::sort(order.begin(), order.end(), [](auto* x, auto* y) { return x->slot < y->slot; });
    for (const EventManager::Entrant* e : order) {
        if (e->player) continue;
        if (seen++ == i) return e;
    }
    return nullptr;
}

// One line per car in position order: place, slot, car, metres along, finishing time, and how
// often it was put back on the course.
std::string Report(const EventManager& race) {
    std::string out;
    int place = 0;
    for (const EventManager::Entrant* e : race.Standings()) {
        char line[200];
        std::snprintf(line, sizeof line, "%d. slot %d %s%s %.0f m %s, put back %d", ++place, e->slot,
                      e->player ? "player " : "", e->carName.c_str(), e->distance,
                      e->finishTime >= 0.0 ? std::to_string(e->finishTime).c_str() : "racing", e->putBack);
        out += (out.empty() ? "" : " | ") + std::string(line);
    }
    return out;
}

// race-until NAME PHASE MAX: runs frames until the race is in PHASE, at most MAX seconds.
std::string Until(Engine& e, const ScriptRunner& runner, const Args& a) {
    EventManager* race = Race(e, a[0]);
    if (!race) return "no race " + a[0];
    char* end = nullptr;
    const double limit = std::strtod(a[2].c_str(), &end);
    // Refuses empty text, trailing characters such as "5s", and negative numbers; the negated
    // comparison also refuses NaN.
    if (end == a[2].c_str() || *end != '\0' || !(limit >= 0.0)) return "race-until needs MAX as seconds";
    const double dt = runner.frameSeconds();
    // Time is counted in simulated frames, not by the clock. A phase already reached succeeds
    // without a frame, even with MAX 0, and a misspelt phase runs to the limit.
    for (double t = 0.0; PhaseName(race->phase()) != a[1]; t += dt) {
        if (t >= limit) return a[0] + " was not " + a[1] + " within " + a[2] + " s (it is " + PhaseName(race->phase()) + ")";
        e.Frame(dt);
    }
    return {};
}

template <class F>
ScriptRunner::Query OnRace(Engine* e, F read) {
    return [e, read](const Args& a) {
        EventManager* race = Race(*e, a[0]);
        if (!race) return Answer::Fail("no race " + a[0]);
        return read(*race, a);
    };
}
}  // namespace

// The count beside each name covers the highest argument its handler indexes, since the handlers
// do not check the size themselves.
void AddRaceVerbs(ScriptRunner& runner, Engine& engine) {
    Engine* e = &engine;
    runner.AddCommand("race-enter", 1, [e](const Args& a) { return Enter(*e, a); });
    ScriptRunner* r = &runner;
    runner.AddCommand("race-until", 3, [e, r](const Args& a) { return Until(*e, *r, a); });
    runner.AddQuery("race-phase", 1, OnRace(e, [](EventManager& r, const Args&) { return Answer::Of(std::string(PhaseName(r.phase()))); }));
    runner.AddQuery("race-opponents", 1, OnRace(e, [](EventManager& r, const Args&) {
        return Answer::Of(static_cast<long long>(r.opponentsCarControllers.size()));
    }));
    runner.AddQuery("race-position", 1, OnRace(e, [](EventManager& r, const Args&) {
        return Answer::Of(static_cast<long long>(r.playerPosition()));
    }));
    runner.AddQuery("race-report", 1, OnRace(e, [](EventManager& r, const Args&) { return Answer::Of(Report(r)); }));
    runner.AddQuery("race-progress", 2, OnRace(e, [](EventManager& r, const Args& a) {
        const EventManager::Entrant* o = Opponent(r, std::atoi(a[1].c_str()));
        return o ? Answer::Of(static_cast<double>(o->distance)) : Answer::Fail("no opponent " + a[1]);
    }));
    // An opponent still racing answers with its negative finishTime, not with a failure.
    runner.AddQuery("race-time", 2, OnRace(e, [](EventManager& r, const Args& a) {
        const EventManager::Entrant* o = Opponent(r, std::atoi(a[1].c_str()));
        return o ? Answer::Of(o->finishTime) : Answer::Fail("no opponent " + a[1]);
    }));
    runner.AddQuery("race-finished", 1, OnRace(e, [](EventManager& r, const Args&) {
        long long n = 0;
        for (const EventManager::Entrant* x : r.Standings()) n += (!x->player && x->finishTime >= 0.0) ? 1 : 0;
        return Answer::Of(n);
    }));
    runner.AddQuery("race-ended", 1, OnRace(e, [](EventManager& r, const Args&) {
        return Answer::Of(static_cast<long long>(r.racesEnded()));
    }));
    runner.AddQuery("race-reward", 1, OnRace(e, [](EventManager& r, const Args&) {
        return Answer::Of(static_cast<long long>(r.rewardPaid()));
    }));
}

}  // namespace smk
