#pragma once
// Builds a drivable car from a blueprint: the root object with its rigidbody and controller, the
// body's box collider ("Body Collider"), the four wheel colliders ("Wheel Colliders/FL", "FR",
// "RL", "RR", in that order) and one empty wheel model object per wheel ("Wheel Models/FL", ...)
// that the controller poses every frame, for content to hang the visible wheel on.
#include <array>

#include "vehicle/CarBlueprint.h"

namespace smk {

class CarController;
class Engine;
class GameObject;
class WheelCollider;

struct BuiltCar {
    GameObject* root = nullptr;
    CarController* controller = nullptr;
    std::array<WheelCollider*, 4> wheels{};
    std::array<GameObject*, 4> wheelModels{};
};

namespace CarBuilder {

inline constexpr const char* kWheelNames[4] = {"FL", "FR", "RL", "RR"};
// The body collider's physics material: low friction, the lower of the two surfaces counting.
inline constexpr const char* kBodyMaterialName = "Car Body";
inline constexpr float kBodyFriction = 0.2f;

BuiltCar Build(Engine& engine, const CarBlueprint& blueprint, GameObject* parent = nullptr);
// Puts the blueprint's values on an existing controller and its wheels (for tuning in place).
void Apply(const CarBlueprint& blueprint, CarController& controller);

}  // namespace CarBuilder
}  // namespace smk
