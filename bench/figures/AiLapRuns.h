#pragma once
// AI laps: a catalogue car driven by the AI driver round three routes on the flat (a town block
// with right-angle corners and a chicane, the ring highway, a zig-zag), three laps each, and the
// town route again with a box left on one of its straights.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "FigureDrive.h"
#include "engine/physics/BoxCollider.h"
#include "vehicle/CarAIDriver.h"
#include "vehicle/WaypointRoute.h"

namespace smk::figures {

struct Route {
    std::string name;
    std::vector<Vector3> points;
    float maximumSpeed = 120.0f;  // km/h
    bool obstacle = false;
};

inline std::vector<Route> Routes() {
    std::vector<Route> routes;
    // Town: a 240 × 160 m block with a chicane on its back straight; corners at right angles.
    routes.push_back({"town",
                      {{0, 0, 0}, {0, 0, 160}, {120, 0, 160}, {135, 0, 175}, {150, 0, 160}, {240, 0, 160},
                       {240, 0, 0}, {120, 0, 0}},
                      90.0f});
    // The ring highway: a 450 m circle in 32 points.
    Route ring{"ring", {}, 160.0f};
    for (int i = 0; i < 32; ++i) {
        const float a = static_cast<float>(i) / 32.0f * 2.0f * Mathf::PI;
        ring.points.push_back({450.0f * std::sin(a), 0, 450.0f - 450.0f * std::cos(a)});
    }
    routes.push_back(ring);
    // A zig-zag out (±30 m every 60 m) and a straight back.
    Route zig{"zig-zag", {}, 110.0f};
    for (int i = 0; i <= 8; ++i) zig.points.push_back({(i % 2 == 0 ? -30.0f : 30.0f), 0, 60.0f * static_cast<float>(i)});
    zig.points.push_back({-90.0f, 0, 480.0f});
    zig.points.push_back({-90.0f, 0, 0});
    routes.push_back(zig);
    Route blocked = routes.front();
    blocked.name = "town + box";
    blocked.obstacle = true;
    routes.push_back(blocked);
    return routes;
}

struct Laps {
    std::vector<float> lapTimes;  // s
    float longestStop = 0.0f;     // s below 1 km/h after the start
    int retargets = 0;
    int reversals = 0;
    bool completed = false;
};

inline Laps DriveLaps(const std::string& car, double dt, const Route& route, int laps = 3) {
    const Vector3 start = route.points.front();
    const Vector3 toSecond = route.points[1] - start;
    FigureDrive d(car, dt, SetupBehaviour::kDrift, start + Vector3{0, 0.05f, 0},
                  std::atan2(toSecond.x, toSecond.z) * Mathf::Rad2Deg);
    if (route.obstacle) {
        GameObject* box = d.engine.CreateObject("Box");
        box->transform().SetPosition({0.0f, 1.0f, 80.0f});
        box->AddComponent<BoxCollider>()->SetSize({2.5f, 2.0f, 2.5f});
    }
    auto* path = d.engine.CreateObject("Route")->AddComponent<WaypointRoute>();
    path->waypoints = route.points;
    d.held->SetEnabled(false);
    auto* ai = d.car->gameObject().AddComponent<CarAIDriver>();
    ai->waypointsContainer = path;
    ai->maximumSpeed = route.maximumSpeed;
    ai->currentWaypointIndex = 1;
    ai->obstacleLayers = LayerMask::FromLayer(0);
    Laps r;
    float stopped = 0.0f, lapStart = 0.0f, t = 0.0f;
    int lap = 0;
    for (int i = 0; i < d.StepsFor(120.0 * laps) && lap < laps; ++i) {
        d.Steps(1);
        t += static_cast<float>(dt);
        stopped = (d.car->speed() < 1.0f && t > 1.0f) ? stopped + static_cast<float>(dt) : 0.0f;
        r.longestStop = std::max(r.longestStop, stopped);
        if (ai->lap > lap) {
            lap = ai->lap;
            r.lapTimes.push_back(t - lapStart);
            lapStart = t;
        }
    }
    r.retargets = ai->retargets();
    r.reversals = ai->stuckRecoveries();
    r.completed = lap >= laps;
    return r;
}

}  // namespace smk::figures
