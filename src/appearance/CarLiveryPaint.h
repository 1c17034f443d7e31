#pragma once
// What a livery writes into a car's materials and projectors, shared by the menu's editor and
// the drive's loader. A material is painted by what its shader offers: body paint has
// `_FlakeTex`, the main glass has `_isMainGlass` equal to 1, a rim has `_RimColor`; one material
// can be more than one of these. The menu and the drive differ only in the coat's opacity and in
// the metallic converter (the menu's stand light would wash a full metallic out).
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"

namespace smk {

class MeshRenderer;
class Projector;
class Resources;
class SetMaterialsCubemap;
class Texture;

namespace CarLiveryPaint {

inline constexpr const char* kFlakesFolder = "Textures/Flakes";
inline constexpr float kFlakeTexDimension = 10.0f;
inline constexpr float kMenuMetallicConverter = 3.0f;
inline constexpr float kDriveMetallicConverter = 1.0f;
inline constexpr float kDriveOpaqueStep = 0.2f;
inline constexpr float kDriveOpaqueMax = 10.0f;

// The highlight's spread for an opacity level: 0 -> 0.25 down to 6 -> 0.055; any other -> 0.05.
float ShininessLevel(int level);
// The menu car's `_Opaque`: the level as it is.
float MenuOpaqueLevel(int level);
// A drive car's `_Opaque`: a fifth of the level, within 0..10.
float DriveOpaqueLevel(int level);
// "Textures/Flakes" followed by the level in decimal.
std::string FlakeTexturePath(int level);
// Any neon channel above 0 lights the neon.
bool NeonLit(const Color& neon);

// Everything the materials receive, already in the form they take.
struct PaintValues {
    Color body, specular, reflection;
    float opaque = 0.0f;
    float shininess = 0.0f;
    float metallic = 0.0f;
    float metallicConverter = 1.0f;
    std::shared_ptr<Texture> flakes;  // null: no texture of that level
    Color glass, rim;
};

// Writes the values into every own material instance of the listed renderers.
void PaintMaterials(const std::vector<MeshRenderer*>& renderers, const PaintValues& v);
// Shows the neon projector when the neon is lit and the blob shadow otherwise; the neon
// projector gets a fresh copy of its material tinted with the neon colour (A = 1), so the
// material it held before (shared with other cars) keeps its colour.
void ApplyNeon(SetMaterialsCubemap& register_, const Color& neon);

}  // namespace CarLiveryPaint
}  // namespace smk
