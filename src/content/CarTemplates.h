#pragma once
// The car templates of the catalogue: "Cars/" + name builds the drivable car (the vehicle
// package's car from the car's blueprint, with its low-poly body, lamps, exhaust, wheel effects
// and the game's own car components) and "MenuVehicles/" + name the same body standing still for
// the menu, marked IsMenu. The paintable renderers are the objects named "Body".
#include <optional>
#include <string>
#include <vector>

#include "core/SetupBehaviour.h"
#include "engine/math/Color.h"
#include "vehicle/CarBlueprint.h"

namespace smk {

class Engine;
class GameObject;

namespace CarTemplates {

inline constexpr const char* kCarsFolder = "Cars/";
inline constexpr const char* kMenuVehiclesFolder = "MenuVehicles/";
inline constexpr const char* kBodyName = "Body";
inline constexpr const char* kNameTagName = "PlayerNickname";

// How a car's body looks: the lower body's height, the cabin's length, height, place and width,
// and its add-ons.
struct BodyStyle {
    float height = 0.55f;
    float cabinLength = 2.0f;
    float cabinHeight = 0.5f;
    float cabinForward = -0.2f;
    float cabinWidthShare = 0.86f;
    int spoiler = 0;  // 0 none, 1 lip, 2 wing
    bool hoodScoop = false;
    bool roofRack = false;
    bool fenderFlares = false;
};

struct CarSpec {
    std::string name;
    CarBlueprint blueprint;
    BodyStyle body;
    // The published 0-100 km/h time (s) on flat asphalt, in the default handling mode.
    float zeroToHundred = 0.0f;
    float cameraDistance = 6.5f;
    float cameraHeight = 2.0f;
    bool offRoad = false;
    bool straightCutGearbox = false;
    bool ownTurboSound = false;
    bool overrideBehaviour = false;
    SetupBehaviour::SteeringType steering = SetupBehaviour::SteeringType::Normal;
    float hornPitch = 420.0f;  // Hz
    Color paint{0.8f, 0.1f, 0.1f, 1.0f};  // used when the catalogue has no stock colour
};

// The eight cars of the catalogue.
std::vector<CarSpec> Specs();
// A car's spec; a name the specs do not know gets the first car's values under that name.
CarSpec SpecFor(const std::string& name);

// Registers both templates of every catalogue car (and of every spec when there is no catalogue).
void Register(Engine& engine);
GameObject* BuildCar(Engine& engine, const CarSpec& spec, GameObject* parent = nullptr);
GameObject* BuildMenuCar(Engine& engine, const CarSpec& spec, GameObject* parent = nullptr);

}  // namespace CarTemplates
}  // namespace smk
