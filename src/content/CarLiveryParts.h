#pragma once
// The parts of a car template that the livery works on: the two ground projectors under the body
// (the blob shadow and the neon glow, shown one at a time) and, on a drive car, the loader that
// puts the saved livery on and shares it with the room.
namespace smk {

class Engine;
class GameObject;
class SetMaterialsCubemap;
struct CarBlueprint;

namespace CarLiveryParts {

inline constexpr const char* kShadowProjectorName = "Shadow Projector";
inline constexpr const char* kNeonProjectorName = "Neon Projector";

// Both projectors under the car, registered with its paint register; the neon starts hidden.
void AddProjectors(Engine& engine, GameObject* root, const CarBlueprint& b, SetMaterialsCubemap& paint);
// The livery loader with its references filled.
void AddLoader(GameObject* root);

}  // namespace CarLiveryParts
}  // namespace smk
