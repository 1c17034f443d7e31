#pragma once
// The race messages on the driving HUD: the big centre banner (the race's name, the count-down,
// GO, finished), the status strip at the top right (position, lap, time), the warning strip for a
// player off the course, and the results board; with their own localization.
#include <vector>

namespace smk {

class Engine;
class EventManager;
class GameObject;
class RaceHud;

RaceHud* BuildRaceHud(Engine& e, GameObject* canvas, const std::vector<EventManager*>& races);

}  // namespace smk
