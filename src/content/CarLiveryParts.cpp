/*
 * Equips a car with its two downward projectors and its livery loader. AddProjectors gives each
 * car new materials, while the glow texture is registered once under a fixed path and loaded from
 * there. Both projectors are handed to the paint component, which can then reach them.
 */
#include "content/CarLiveryParts.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "appearance/CarLiveryLoader.h"
#include "appearance/SetMaterialsCubemap.h"
#include "engine/core/Engine.h"
#include "engine/render/Projector.h"
#include "engine/render/StandardShaders.h"
#include "engine/resources/Resources.h"
#include "vehicle/CarBlueprint.h"

namespace smk::CarLiveryParts {

namespace {
constexpr Color kBlobShadow{0.0f, 0.0f, 0.0f, 0.6f};
constexpr float kShadowSpread = 1.1f;  // the blob reaches a little past the body
constexpr float kNeonSpread = 2.3f;    // the glow spills well out around the car
constexpr float kNeonIntensity = 1.1f;
constexpr const char* kGlowPath = "Textures/NeonGlow";
constexpr int kGlowSize = 64;
constexpr float kNearClip = 0.02f;
constexpr float kReach = 1.2f;  // metres below the body that still catch the projection

// The neon's pool of light: full under the body, fading smoothly to nothing at its rim.
std::shared_ptr<Texture> MakeGlow() {
    auto t = std::make_shared<Texture>(kGlowPath, kGlowSize, kGlowSize);
    t->wrap = TextureWrap::Clamp;
    for (int y = 0; y < kGlowSize; ++y)
        for (int x = 0; x < kGlowSize; ++x) {
            // Distance from the centre, 0 to 1, taken at the middle of the pixel so that the
            // picture is symmetrical.
            const float u = std::abs((static_cast<float>(x) + 0.5f) / kGlowSize * 2.0f - 1.0f);
            const float v = std::abs((static_cast<float>(y) + 0.5f) / kGlowSize * 2.0f - 1.0f);
            // A rounded box: flat along the sills, round at the corners.
            const float r = std::pow(std::pow(u, 4.0f) + std::pow(v, 4.0f), 0.25f);
            // Full strength up to r = 0.3, then a smooth fall to nothing at 1. Halfway, at r =
            // 0.65, k is 0.5 and `a` is 0.5, which squares to 0.25. Corners lie beyond 1 and are
            // clamped, so they stay clear.
            const float k = std::clamp((r - 0.3f) / 0.7f, 0.0f, 1.0f);
            const float a = (1.0f - k * k * (3.0f - 2.0f * k));
            t->SetPixel(x, y, Color(1.0f, 1.0f, 1.0f, a * a));
        }
    return t;
}

std::shared_ptr<Texture> Glow(Engine& e) {
    Resources& res = Resources::Of(e);
    // The check keeps later cars from registering the same path again.
    if (!res.Exists(kGlowPath)) res.RegisterTexture(kGlowPath, MakeGlow);
    return res.LoadTexture(kGlowPath);
}

Projector* Under(Engine& e, GameObject* root, const char* name, const CarBlueprint& b, float spread,
                 std::shared_ptr<Material> material) {
    GameObject* obj = e.CreateObject(name, root);
    obj->transform().SetLocalPosition({0.0f, b.groundClearance, 0.0f});
    obj->transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});  // looking straight down, top to the car's nose
    auto* p = obj->AddComponent<Projector>();
    p->orthographic = true;
    // Half the projected length; the aspect ratio gives the width from it. A 4.5 m body with
    // spread 1.1 gets 2.475. The body's length must not be zero, since the next line divides by
    // it.
    p->orthographicSize = 0.5f * b.bodySize.z * spread;
    p->aspectRatio = b.bodySize.x / b.bodySize.z;
    p->nearClipPlane = kNearClip;
    // Measured from the projector, which hangs at the ground clearance. With 0.2 m of clearance
    // the far plane is 1.4 m away, so it ends 1.2 m below the root's origin, as it does for other
    // clearances.
    p->farClipPlane = b.groundClearance + kReach;
    p->material = std::move(material);
    return p;
}
}  // namespace

void AddProjectors(Engine& e, GameObject* root, const CarBlueprint& b, SetMaterialsCubemap& paint) {
    const StandardShaders& shaders = StandardShaders::Of(e);
    auto blob = std::make_shared<Material>(shaders.projectorShadow, "Car Shadow");
    blob->SetColor("_Color", kBlobShadow);
    paint.shadowProjector = Under(e, root, kShadowProjectorName, b, kShadowSpread, std::move(blob));
    auto neon = std::make_shared<Material>(shaders.projectorLight, "Car Neon");
    // Black adds no light, so the neon has no glow until a colour is set, even if the projector is
    // switched on.
    neon->SetColor("_Color", Color::black);
    neon->SetFloat("_Intensity", kNeonIntensity);
    neon->SetTexture("_ShadowTex", Glow(e));
    Projector* glow = Under(e, root, kNeonProjectorName, b, kNeonSpread, std::move(neon));
    glow->SetEnabled(false);
    paint.neonProjector = glow;
}

// Does not look for an existing loader, so call it once for each root.
void AddLoader(GameObject* root) {
    auto* loader = root->AddComponent<CarLiveryLoader>();
    loader->Setup();
    loader->GetView();
}

}  // namespace smk::CarLiveryParts
