#pragma once
// What a side ray of the near-miss detector met, as the traffic sees it: a traffic car, a police
// car or anything else (a wall, a prop, another player's car), and the police call after a pass.
#include "engine/core/Ref.h"

namespace smk {

class Engine;
class GameObject;
class PoliceAI;

namespace NearMissTraffic {

enum class Kind { None, Traffic, Police };

struct Passed {
    Kind kind = Kind::None;
    // The police car's own component when a police car was passed.
    Ref<PoliceAI> police;
};

// Cars of the AI carry their drive component; police cars their police component too.
Passed Classify(GameObject& hit);
// After a scoring pass: the police car passed chases the player; past a traffic car, one time in
// two the traffic's first free police car does.
void CallPolice(Engine& engine, const Passed& passed, GameObject& playerCar);

}  // namespace NearMissTraffic
}  // namespace smk
