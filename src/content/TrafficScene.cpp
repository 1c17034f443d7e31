/*
 * Turns the map's lanes and junctions into scene objects under one TrafficSystem, then adds the
 * TrafficManager that spawns cars on it. AddTraffic registers the car templates first, because the
 * manager needs their counts, then builds the lanes and the junctions. A lane's index in the map
 * is also its segment's id and its place in the network's list, and the links between lanes rely
 * on that.
 */
#include "content/TrafficScene.h"

#include <string>

#include "ai/Intersection.h"
#include "ai/Segment.h"
#include "ai/TrafficManager.h"
#include "ai/TrafficSystem.h"
#include "ai/Waypoint.h"
#include "content/TrafficTemplates.h"
#include "content/map/MapData.h"
#include "engine/core/Engine.h"
#include "engine/physics/SphereCollider.h"
#include "engine/resources/Template.h"
#include "hud/MiniMapFollowPlayer.h"

namespace smk {

namespace {
void Lanes(Engine& e, TrafficSystem& net, const MapData& map) {
    for (size_t i = 0; i < map.lanes.size(); ++i) {
        const MapLane& lane = map.lanes[i];
        GameObject* segObj = e.CreateObject("Segment-" + std::to_string(i), &net.gameObject());
        // Each lane needs at least one point. The segment is placed before its waypoints exist,
        // since moving it later would carry them along.
        segObj->transform().SetPosition(lane.points.front());
        auto* seg = segObj->AddComponent<Segment>();
        seg->id = static_cast<int>(i);
        for (size_t k = 0; k < lane.points.size(); ++k) {
            GameObject* wpObj = e.CreateObject(Waypoint::kNamePrefix + std::to_string(k), segObj);
            wpObj->transform().SetPosition(lane.points[k]);
            auto* wp = wpObj->AddComponent<Waypoint>();
            wp->Refresh(static_cast<int>(k), seg);
            seg->waypoints.emplace_back(wp);
        }
        net.segments.emplace_back(seg);
    }
    // Linked in a second pass because a lane may lead to one with a higher index: if lane 0 leads
    // to lane 5, segment 5 must already exist. Every index in next must be a valid lane index.
    for (size_t i = 0; i < map.lanes.size(); ++i)
        for (int n : map.lanes[i].next) net.segments[i]->nextSegments.push_back(net.segments[static_cast<size_t>(n)]);
}

void Junctions(Engine& e, TrafficSystem& net, const MapData& map) {
    for (size_t i = 0; i < map.junctions.size(); ++i) {
        const MapJunction& j = map.junctions[i];
        GameObject* obj = e.CreateObject("Intersection-" + std::to_string(i), &net.gameObject());
        obj->transform().SetPosition(j.position);
        auto* trigger = obj->AddComponent<SphereCollider>();
        trigger->SetRadius(j.radius);
        // A trigger reports cars passing through it without blocking them.
        trigger->SetTrigger(true);
        auto* x = obj->AddComponent<Intersection>();
        x->id = static_cast<int>(i);
        // Any junction type other than TrafficLight becomes a stop junction.
        x->intersectionType = j.type == MapJunctionType::TrafficLight ? Intersection::IntersectionType::TRAFFIC_LIGHT
                                                                        : Intersection::IntersectionType::STOP;
        net.intersections.emplace_back(x);
    }
}
}  // namespace

TrafficSystem* AddTraffic(Engine& e, const MapData& map) {
    // Leaves before anything is registered or created, so a map without lanes is left untouched.
    if (map.lanes.empty()) return nullptr;
    const auto [traffic, police] = TrafficTemplates::Register(e);
    Engine::BuildScope scope(e);
    GameObject* root = e.CreateObject("TrafficSystem");
    auto* net = root->AddComponent<TrafficSystem>();
    Lanes(e, *net, map);
    Junctions(e, *net, map);
    auto* manager = root->AddComponent<TrafficManager>();
    // These count the registered templates, not the cars on the road; template names are numbered
    // from 0 up to one less than the count.
    manager->NumberOfTrafficVehiclesInResources = traffic;
    manager->NumberOfPoliceVehiclesInResources = police;
    manager->TrafficVehicleContainer = e.CreateObject("TrafficVehicleContainer");
    manager->PoliceVehicleContainer = e.CreateObject("PoliceVehicleContainer");
    // Each police car's marker on the mini-map, shown while it chases the player.
    manager->policeMiniMapPointerTemplate = std::make_shared<Template>("PoliceMiniMapPointer", [](Engine& en, GameObject* parent) {
        GameObject* o = en.CreateObject("PoliceMiniMapPointer", parent);
        o->AddComponent<MiniMapFollowPlayer>()->Type = MiniMapFollowPlayer::PointerType::police;
        return o;
    });
    net->manager = manager;
    return net;
}

}  // namespace smk
