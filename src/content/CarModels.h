#pragma once
// The catalogue cars' authored models (assets/Models/Cars/<name>.glb, made by tools/art): the
// paintable body, glass, trim, lamps and interior under the car's "Visual" object, and each wheel's
// tyre and rim hung on the car's wheel holder (the vehicle controller's wheel models, or the menu
// car's standing wheels), in the car's stock colours. A car without a model keeps the body built
// from boxes (CarBodyBuilder).
#include <array>
#include <memory>
#include <string>

#include "engine/math/Vector3.h"
#include "vehicle/CarBodyBuilder.h"

namespace smk {

class Engine;
class GameObject;
class Model;

namespace CarModels {

inline constexpr const char* kModelsFolder = "Models/Cars/";
inline constexpr const char* kWheelNodePrefix = "Wheel_";
inline constexpr const char* kSeatNode = "DriverSeat";
inline constexpr const char* kTyreName = "Tyre";
inline constexpr const char* kRimName = "Rim";

// The car's model, or null when it has none.
std::shared_ptr<Model> Find(Engine& engine, const std::string& carName);

// Puts the model's parts under `visual` and the wheels on the holders (FL, FR, RL, RR); sets
// `seat` to the model's driver seat point. False (and nothing added) without a model.
bool Dress(Engine& engine, const std::string& carName, GameObject* visual,
           const std::array<GameObject*, 4>& wheelHolders, const CarPaint& paint, Vector3& seat);

}  // namespace CarModels
}  // namespace smk
