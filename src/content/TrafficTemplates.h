#pragma once
// The AI car templates: "Traffic/TrafficCar" + k (everyday cars of the catalogue's models in plain
// colours) and "Police/PoliceCar" + k (white and black, with a light bar, siren and smoke). They
// are the vehicle package's cars with the player's controller taken off: a `VehiclePhysics` on the
// same wheel colliders drives them, steered by a `CarAI` or a `PoliceAI`.
#include <string>
#include <vector>

#include "engine/math/Color.h"

namespace smk {

class Engine;
class GameObject;

namespace TrafficTemplates {

struct AiCarLook {
    std::string model;  // the catalogue model whose body and blueprint it uses
    Color body;
};

// The traffic cars, one template each, in template order.
std::vector<AiCarLook> TrafficLooks();
AiCarLook PoliceLook();

GameObject* BuildTrafficCar(Engine& engine, const AiCarLook& look, GameObject* parent = nullptr);
GameObject* BuildPoliceCar(Engine& engine, const AiCarLook& look, GameObject* parent = nullptr);

// Registers the templates; returns how many of each there are (traffic, police).
std::pair<int, int> Register(Engine& engine);

}  // namespace TrafficTemplates
}  // namespace smk
