/*
 * Builds a running engine with one TrafficSystem from plain lists of points. Each LaneSpec becomes
 * a Segment object under the root, standing at its lane's first point, with one Waypoint child per
 * point, numbered from 0. Links between lanes are filled in last, and tests then work through net
 * or add cars to the same engine.
 */
#pragma once
// A small hand-laid traffic network on a real engine, for the AI tests.
#include <vector>

#include "ai/Segment.h"
#include "ai/TrafficSystem.h"
#include "ai/Waypoint.h"
#include "engine/core/Engine.h"

namespace smk::test {

struct LaneSpec {
    std::vector<Vector3> points;
    std::vector<int> next;
};

struct Network {
    Engine engine{EngineOptions{7, false}};
    TrafficSystem* net = nullptr;

    explicit Network(const std::vector<LaneSpec>& lanes) {
        Engine::BuildScope scope(engine);
        GameObject* root = engine.CreateObject("TrafficSystem");
        net = root->AddComponent<TrafficSystem>();
        for (size_t i = 0; i < lanes.size(); ++i) {
            GameObject* s = engine.CreateObject("Segment", root);
            if (!lanes[i].points.empty()) s->transform().SetPosition(lanes[i].points.front());
            auto* seg = s->AddComponent<Segment>();
            seg->id = static_cast<int>(i);
            for (size_t k = 0; k < lanes[i].points.size(); ++k) {
                GameObject* w = engine.CreateObject("Waypoint", s);
                w->transform().SetPosition(lanes[i].points[k]);
                auto* wp = w->AddComponent<Waypoint>();
                wp->Refresh(static_cast<int>(k), seg);
                seg->waypoints.emplace_back(wp);
            }
            net->segments.emplace_back(seg);
        }
        // A second pass, because a lane may name one further down the list: lane 0 with next {1}
        // needs segment 1 to exist.
        for (size_t i = 0; i < lanes.size(); ++i)
            for (int n : lanes[i].next) net->segments[i]->nextSegments.push_back(net->segments[static_cast<size_t>(n)]);
    }
};

}  // namespace smk::test
