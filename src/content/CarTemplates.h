#pragma once
// The car templates of the catalogue: "Cars/" + name builds the drivable car (the vehicle
// package's car from the model's blueprint, with its low-poly body, lamps, exhaust, wheel effects
// and the game's own car components) and "MenuVehicles/" + name the same body standing still for
// the menu, marked IsMenu. The paintable renderers are the objects named "Body".
#include <string>
#include <vector>

#include "core/SetupBehaviour.h"
#include "vehicle/CarBlueprint.h"
#include "vehicle/CarBodyBuilder.h"

namespace smk {

class Engine;
class GameObject;

namespace CarTemplates {

inline constexpr const char* kCarsFolder = "Cars/";
inline constexpr const char* kMenuVehiclesFolder = "MenuVehicles/";
inline constexpr const char* kBodyName = CarBodyBuilder::kBodyName;
inline constexpr const char* kNameTagName = "PlayerNickname";

// One car model of the catalogue: how it drives, how it looks, and its published figures.
struct CarModel {
    std::string name;
    CarBlueprint blueprint;
    CarBodyStyle body;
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
};

// The eight cars of the catalogue.
std::vector<CarModel> Models();
// A car's built-in model; a name the models do not know gets the first car's values under that name.
CarModel ModelFor(const std::string& name);
// The same from a list of models (the tuned ones of CarTuning).
CarModel ModelIn(const std::vector<CarModel>& models, const std::string& name);

// Registers both templates of every catalogue car (and of every model when there is no catalogue),
// each with its tuning from the assets folder's CarTuning.json (CarTuning; built-in without it).
void Register(Engine& engine);
GameObject* BuildCar(Engine& engine, const CarModel& model, GameObject* parent = nullptr);
GameObject* BuildMenuCar(Engine& engine, const CarModel& model, GameObject* parent = nullptr);

}  // namespace CarTemplates
}  // namespace smk
