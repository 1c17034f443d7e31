#pragma once
// The map's races: a lap of the town's streets and a lap of the ring highway. Each has a start
// gate that a car drives into (a trigger under an arch with a chequered banner), a starting grid of
// six painted slots behind a chequered start line, its route for the AI drivers, an event object
// (inactive until its gate fires), a container for its opponents and their mini-map markers; and
// the HUD's race messages on the drive's canvas.
#include <vector>

namespace smk {

class Engine;
class EventManager;
class GameObject;

// Names of the race objects, for the runner and the tests.
namespace race_names {
inline constexpr const char* kTown = "TownRace";
inline constexpr const char* kRing = "RingRace";
}  // namespace race_names

// Builds both races and the HUD's messages (on `hudCanvas`, when given); returns the events.
std::vector<EventManager*> AddRaces(Engine& engine, GameObject* hudCanvas);

}  // namespace smk
