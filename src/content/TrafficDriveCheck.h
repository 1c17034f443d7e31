#pragma once
// A long drive of the open map's traffic watched car by car: the player's car is driven round a
// loop of town streets by the vehicle package's AI driver while every traffic and police car is
// sampled twice a second for its speed, its stops and its height. Used by the traffic drive test
// (a minute) and by the traffic-drive figures program (ten minutes).
#include <string>

#include <vector>

namespace smk {

class Engine;

struct AiCarFigures {
    std::string name;          // "traffic 3", "police 1"
    float meanSpeed = 0.f;     // km/h over the samples it was driving (not crashed)
    float longestStop = 0.f;   // s below kStopSpeed in a row while not crashed
    float lowestY = 0.f;       // m
    bool belowMap = false;     // ever below kBelowMapHeight
    int crashes = 0;           // times its drive ended
    int replacements = 0;      // times the spawner put it back near the player
    float stopX = 0.f, stopZ = 0.f;  // where its longest stop was
};

namespace TrafficDriveCheck {

inline constexpr float kStopSpeed = 3.f;          // km/h
inline constexpr float kBelowMapHeight = -2.f;    // m: the ground is at 0
inline constexpr double kSampleInterval = 0.5;    // s
inline constexpr float kLoopSpeed = 60.f;         // km/h the player's car keeps on its loop

// Loads the single-player map on `engine` (assets and catalogue registered by the caller), drives
// for `seconds` and returns the figures of every AI car.
std::vector<AiCarFigures> Run(Engine& engine, double seconds);
std::string Table(const std::vector<AiCarFigures>& figures);

}  // namespace TrafficDriveCheck
}  // namespace smk
