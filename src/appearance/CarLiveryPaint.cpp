/*
 * Turns livery levels into shader numbers and writes a finished set of values into a car's
 * materials and projectors. Callers fill a PaintValues first, using the level helpers, then call
 * PaintMaterials for the renderers and ApplyNeon for the projectors. Nothing is kept between
 * calls.
 */
#include "appearance/CarLiveryPaint.h"

#include <algorithm>
#include <array>

#include "appearance/SetMaterialsCubemap.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Projector.h"

namespace smk::CarLiveryPaint {

namespace {
constexpr std::array<float, 7> kShininess{0.25f, 0.16f, 0.12f, 0.08f, 0.065f, 0.06f, 0.055f};
constexpr float kShininessOther = 0.05f;

void PaintBody(Material& m, const PaintValues& v) {
    m.SetColor("_Color", v.body);
    m.SetColor("_SpecColor", v.specular);
    m.SetColor("_ReflectionColor", v.reflection);
    m.SetFloat("_Opaque", v.opaque);
    m.SetFloat("_Shininess", v.shininess);
    m.SetFloat("_MetallicReflection", v.metallic);
    m.SetFloat("_MetallicReflectionConverter", v.metallicConverter);
    m.SetTexture("_FlakeTex", v.flakes);
    m.SetFloat("_FlakeTexDimension", kFlakeTexDimension);
}

void SetShown(Projector* p, bool shown) {
    if (p) p->SetEnabled(shown);
}
}  // namespace

float ShininessLevel(int level) {
    // The range test comes before the cast, since a negative level would become a huge index.
    // Level 2 gives 0.12, while -1 and 7 both give 0.05.
    if (level < 0 || level >= static_cast<int>(kShininess.size())) return kShininessOther;
    return kShininess[static_cast<size_t>(level)];
}

float MenuOpaqueLevel(int level) { return static_cast<float>(level); }

float DriveOpaqueLevel(int level) {
    // Level 3 gives 0.6; a negative level gives 0, and levels from 50 up stay at 10.
    return std::clamp(static_cast<float>(level) * kDriveOpaqueStep, 0.0f, kDriveOpaqueMax);
}

std::string FlakeTexturePath(int level) { return kFlakesFolder + std::to_string(level); }

bool NeonLit(const Color& neon) { return neon.r > 0.0f || neon.g > 0.0f || neon.b > 0.0f; }

void PaintMaterials(const std::vector<MeshRenderer*>& renderers, const PaintValues& v) {
    for (MeshRenderer* r : renderers) {
        for (const std::shared_ptr<Material>& m : r->materials()) {
            if (!m) continue;
            if (m->HasProperty("_FlakeTex")) PaintBody(*m, v);
            // These tests are independent, not a chain: a material with both `_FlakeTex` and
            // `_isMainGlass` at 1 ends with the glass colour in `_Color`, because this write comes
            // after PaintBody.
            if (m->HasProperty("_isMainGlass") && m->GetFloat("_isMainGlass") == 1.0f) m->SetColor("_Color", v.glass);
            if (m->HasProperty("_RimColor")) m->SetColor("_RimColor", v.rim);
        }
    }
}

void ApplyNeon(SetMaterialsCubemap& register_, const Color& neon) {
    Projector* light = register_.neonProjector.Get();
    const bool lit = NeonLit(neon);
    SetShown(light, lit);
    // Neon and blob shadow are switched as opposites, even when there is no neon material to tint
    // below.
    SetShown(register_.shadowProjector.Get(), !lit);
    if (!light || !light->material) return;
    light->material = light->material->Clone();
    light->material->SetColor("_Color", Color(neon.r, neon.g, neon.b, 1.0f));
}

}  // namespace smk::CarLiveryPaint
