#include "content/RaceContent.h"

#include <cmath>
#include <memory>
#include <string>

#include "content/HudRace.h"
#include "content/RaceArt.h"
#include "content/map/MapGenerator.h"
#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/resources/Template.h"
#include "hud/MiniMapFollowPlayer.h"
#include "settings/MenuPhrases.h"
#include "stunts/EventManager.h"
#include "stunts/StartEventTrigger.h"
#include "vehicle/WaypointRoute.h"

namespace smk {

namespace {
// The town's street grid, as the map generator lays it.
constexpr float kPitch = MapGenerator::kBlockSize + MapGenerator::kStreetWidth;
constexpr float kRingHalf = MapGenerator::kRingHalfSize;
constexpr float kRingRadius = MapGenerator::kRingCornerRadius;
constexpr int kRingArcPoints = 10;
// Town corners are driven on a curve of this radius, inside the junction's square.
constexpr float kTownCornerRadius = 18.0f;
constexpr int kTownCornerPoints = 4;
constexpr float kMaxLeg = 30.0f;  // m between the route's points on a straight
constexpr int kGridSlots = 6;
constexpr float kSlotSpacing = 7.0f;  // m from one slot to the next, along the road
constexpr float kFirstSlotBack = 9.0f;  // m from the start line to the first slot
constexpr float kTriggerDepth = 5.0f;
constexpr float kTriggerHeight = 4.0f;

struct RaceLayout {
    const char* name;
    int phrase;
    std::vector<Vector3> route;
    int laps;
    float roadWidth;
    float columnOffset;  // m from the road's middle to each column of the grid
    Vector3 triggerAt;
};

Vector3 Ground(float x, float z) { return {x, MapGenerator::kRoadLift, z}; }

// A corner driven as a curve from `radius` before it to `radius` after it (a quadratic curve
// through the corner's legs; no point at the corner itself).
void Corner(std::vector<Vector3>& out, const Vector3& before, const Vector3& corner, const Vector3& after) {
    const Vector3 in = corner + (before - corner).Normalized() * kTownCornerRadius;
    const Vector3 outPoint = corner + (after - corner).Normalized() * kTownCornerRadius;
    for (int i = 0; i <= kTownCornerPoints; ++i) {
        const float s = static_cast<float>(i) / kTownCornerPoints;
        out.push_back(in * ((1 - s) * (1 - s)) + corner * (2 * (1 - s) * s) + outPoint * (s * s));
    }
}

// A lap of the town: east along the south streets, up and across the middle, round the north and
// back down the west side, every corner at a junction.
RaceLayout TownRace() {
    const float s = -2 * kPitch, e = kPitch, m = 0.0f, far = 2 * kPitch;
    const Vector3 start = Ground(-100.0f, s);
    const std::vector<Vector3> corners = {Ground(e, s),   Ground(e, m),   Ground(far, m),
                                          Ground(far, far), Ground(-far, far), Ground(-far, s)};
    RaceLayout r{race_names::kTown, MenuPhrases::TownRace, {start}, 1, MapGenerator::kStreetWidth, 2.8f,
                 Ground(-2.5f * kPitch, s)};
    for (size_t i = 0; i < corners.size(); ++i) {
        const Vector3& before = i == 0 ? start : corners[i - 1];
        const Vector3& after = i + 1 < corners.size() ? corners[i + 1] : start;
        Corner(r.route, before, corners[i], after);
    }
    return r;
}

void Arc(std::vector<Vector3>& out, float cx, float cz, float fromDegrees) {
    for (int i = 0; i <= kRingArcPoints; ++i) {
        const float a = (fromDegrees + 90.0f * static_cast<float>(i) / kRingArcPoints) * Mathf::Deg2Rad;
        out.push_back(Ground(cx + kRingRadius * std::cos(a), cz + kRingRadius * std::sin(a)));
    }
}

// A lap of the ring highway from its south straight, heading east.
RaceLayout RingRace() {
    const float h = kRingHalf, c = kRingHalf - kRingRadius;
    RaceLayout r{race_names::kRing, MenuPhrases::RingRace, {Ground(-380.0f, -h)}, 1, MapGenerator::kRingWidth, 3.5f,
                 Ground(-470.0f, -h)};
    Arc(r.route, c, -c, -90.0f);
    Arc(r.route, c, c, 0.0f);
    Arc(r.route, -c, c, 90.0f);
    Arc(r.route, -c, -c, 180.0f);
    return r;
}

// Points at most kMaxLeg apart along every straight: the AI driver steers for its next point, and
// one that is a kilometre away gives it nothing to correct its line with.
std::vector<Vector3> Densified(const std::vector<Vector3>& route) {
    std::vector<Vector3> out;
    for (size_t i = 0; i < route.size(); ++i) {
        const Vector3& a = route[i];
        const Vector3& b = route[(i + 1) % route.size()];
        out.push_back(a);
        const float length = (b - a).Magnitude();
        const int pieces = static_cast<int>(std::ceil(length / kMaxLeg));
        for (int k = 1; k < pieces; ++k) out.push_back(a + (b - a) * (static_cast<float>(k) / pieces));
    }
    return out;
}

float YawOf(const Vector3& from, const Vector3& to) { return std::atan2(to.x - from.x, to.z - from.z) * Mathf::Rad2Deg; }

std::shared_ptr<Template> PointerTemplate() {
    return std::make_shared<Template>("OpponentPointer", [](Engine& e, GameObject* parent) {
        GameObject* g = e.CreateObject("OpponentPointer", parent);
        g->AddComponent<MiniMapFollowPlayer>()->Type = MiniMapFollowPlayer::PointerType::opponent;
        return g;
    });
}

// Slot 0 first behind the start line, then back along the road in two staggered columns.
void Grid(Engine& e, EventManager& race, const RaceLayout& r, GameObject* parent) {
    const Vector3 start = r.route.front();
    const float yaw = YawOf(r.route.back(), start);
    const Vector3 ahead = (start - r.route.back()).Normalized();
    const Vector3 side(ahead.z, 0.0f, -ahead.x);
    for (int i = 0; i < kGridSlots; ++i) {
        GameObject* slot = e.CreateObject(std::string(r.name) + "Slot" + std::to_string(i), parent);
        const float back = kFirstSlotBack + kSlotSpacing * static_cast<float>(i);
        const float across = (i % 2 == 0 ? -1.0f : 1.0f) * r.columnOffset;
        slot->transform().SetPosition(start - ahead * back + side * across);
        slot->transform().SetEulerAngles({0.0f, yaw, 0.0f});
        RaceArt::SlotMarking(e, slot);
        race.SpawnPoints.emplace_back(slot);
    }
    RaceArt::StartLine(e, parent, start, yaw, r.roadWidth);
}

StartEventTrigger* Gate(Engine& e, const RaceLayout& r, GameObject* event, float yaw) {
    GameObject* gate = e.CreateObject(std::string(r.name) + "Trigger");
    gate->transform().SetPosition(r.triggerAt + Vector3::up * (kTriggerHeight / 2));
    gate->transform().SetEulerAngles({0.0f, yaw, 0.0f});
    auto* box = gate->AddComponent<BoxCollider>();
    box->SetSize({r.roadWidth, kTriggerHeight, kTriggerDepth});
    box->SetTrigger(true);
    auto* trigger = gate->AddComponent<StartEventTrigger>();
    trigger->Event = event;
    RaceArt::StartGate(e, gate, r.roadWidth, kTriggerHeight, kTriggerDepth);
    return trigger;
}

EventManager* Build(Engine& e, const RaceLayout& r, std::shared_ptr<Template> pointer) {
    GameObject* root = e.CreateObject(std::string(r.name) + "Course");
    GameObject* routeObj = e.CreateObject(std::string(r.name) + "Route", root);
    auto* route = routeObj->AddComponent<WaypointRoute>();
    route->waypoints = Densified(r.route);
    route->closed = true;
    // Inactive before its manager is added: the race wakes when its gate fires, not now.
    GameObject* event = e.CreateObject(r.name);
    event->SetActive(false);
    auto* race = event->AddComponent<EventManager>();
    race->Waypoints = route;
    race->OpponentPointer = std::move(pointer);
    race->OpponentRaycastMask = PhysicsLayers::kDefaultRaycastLayers;
    race->OpponentContainer = e.CreateObject(std::string(r.name) + "Opponents");
    race->Laps = r.laps;
    race->NamePhrase = r.phrase;
    Grid(e, *race, r, root);
    race->Trigger = Gate(e, r, event, YawOf(r.route.back(), r.route.front()));
    return race;
}
}  // namespace

std::vector<EventManager*> AddRaces(Engine& e, GameObject* hudCanvas) {
    auto pointer = PointerTemplate();
    std::vector<EventManager*> races = {Build(e, TownRace(), pointer), Build(e, RingRace(), pointer)};
    if (hudCanvas) BuildRaceHud(e, hudCanvas, races);
    return races;
}

}  // namespace smk
