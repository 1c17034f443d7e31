#pragma once
// The look of a car built from boxes and cylinders: a low-poly body in its paint (the renderer
// named "Body", the paintable one), glass, trim and lamp lenses, the visible wheels hung on the
// controller's wheel models, the lamps' lights, the wheels' ground particles and the exhaust with
// its smoke and flame. The same body serves the drivable car and the menu's standing one.
#include <string>

#include "engine/math/Color.h"
#include "vehicle/CarBlueprint.h"

namespace smk {

class CarLamps;
class Engine;
class GameObject;
class ParticleSystem;
struct BuiltCar;

// How a car's body looks: the lower body's height, the cabin's length, height, place and width,
// and its add-ons.
struct CarBodyStyle {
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

// The colours a car is drawn in (the stock livery's, before the player's own is loaded).
struct CarPaint {
    Color body{0.8f, 0.1f, 0.1f, 1.0f};
    Color glass{0.05f, 0.06f, 0.09f, 0.6f};
    Color rim{0.3f, 0.3f, 0.3f, 1.0f};
    Color flame{1.0f, 0.35f, 0.0f, 1.0f};
    Color smoke{0.9f, 0.9f, 0.9f, 1.0f};
};

namespace CarBodyBuilder {

inline constexpr const char* kBodyName = "Body";

// Body, glass, trim and lamp lenses under `parent`, named after the car.
void AddBody(Engine& engine, GameObject* parent, const CarBlueprint& b, const CarBodyStyle& style,
             const CarPaint& paint);
// Tyre and rim under a wheel model (posed by the controller, or standing still in the menu).
void AddWheel(Engine& engine, GameObject* holder, const CarBlueprint& b, const CarPaint& paint);
// Headlights, brake, reverse and indicator lights, switched by the returned CarLamps.
CarLamps* AddLamps(Engine& engine, GameObject* root, const CarBlueprint& b, const CarBodyStyle& style);
// The wheels' ground particles and the exhaust (smoke, flame in the boost flame colour).
void AddEffects(Engine& engine, const BuiltCar& car, const CarBlueprint& b, const CarPaint& paint);
// A particle effect that waits to be played, pointing backwards and `pitch` degrees down.
ParticleSystem* AddParticles(Engine& engine, GameObject* parent, const std::string& name, const Vector3& at,
                             float pitch, const Color& color, float rate, float size);

}  // namespace CarBodyBuilder
}  // namespace smk
