#pragma once
// The driving scene's traffic: the waypoint network built from the map's lanes and junctions, and
// the spawner that keeps ten traffic cars and three police cars around the player.
namespace smk {

class Engine;
class TrafficSystem;
struct MapData;

// Null when the map has no lanes (an older map file): the scene then drives without traffic.
TrafficSystem* AddTraffic(Engine& engine, const MapData& map);

}  // namespace smk
