/*
 * Dresses a car body that is already built, working from the measured extent of its painted parts.
 * AddLivery sets a dark panel against each side, and AddLightBar builds a bar with dark lenses
 * plus a separate pivot that holds the lit lenses and the point lights. Both go through
 * BodyBounds, so the body must be under the visual before either is called. The pivot's
 * SirenLights shares its materials and lights with the objects built here, which is how it reaches
 * them.
 */
#include "content/TrafficLightBar.h"

#include <memory>

#include "ai/SirenLights.h"
#include "content/CarTemplates.h"
#include "engine/core/Engine.h"
#include "engine/render/Bounds.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/render/StandardShaders.h"
#include "engine/resources/Material.h"

namespace smk::TrafficLightBar {

namespace {
constexpr Color kPanel{0.04f, 0.04f, 0.05f, 1.f};
constexpr Color kBarBase{0.1f, 0.1f, 0.11f, 1.f};
constexpr float kPanelThickness = 0.04f;
constexpr float kDoorHeightShare = 0.35f;  // of the body's height, from its bottom
constexpr float kDoorLengthShare = 0.42f;  // of its length
constexpr Vector3 kBarSize{1.1f, 0.1f, 0.28f};
constexpr Vector3 kLensSize{0.48f, 0.12f, 0.24f};
constexpr Color kDarkRed{0.35f, 0.03f, 0.03f, 1.f};
constexpr Color kDarkBlue{0.03f, 0.08f, 0.35f, 1.f};
constexpr float kLitGrow = 0.01f;      // m: the lit lenses cover the dark ones
constexpr float kLightLift = 0.3f;     // m above the lenses the flash lights sit
constexpr float kRoofAboveSeat = 0.9f; // m, for a body without a painted part to measure
constexpr float kLightRange = 14.f;
constexpr float kLightIntensity = 2.5f;

// Places the box in the parent's local frame. Each call makes its own mesh, while the material may
// be shared between boxes, as the two door panels do.
GameObject* Box(Engine& e, GameObject* parent, const char* name, const Vector3& size, const Vector3& at,
                std::shared_ptr<Material> material) {
    GameObject* g = e.CreateObject(name, parent);
    g->transform().SetLocalPosition(at);
    g->AddComponent<MeshFilter>(std::make_shared<Mesh>(ProceduralMesh::Box(size)));
    g->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(material));
    return g;
}

// The painted body's extent, in the car's frame (the car is built at the origin).
bool BodyBounds(GameObject* visual, Bounds& out) {
    bool any = false;
    for (MeshRenderer* r : visual->GetComponentsInChildren<MeshRenderer>(true)) {
        if (r->gameObject().name() != CarTemplates::kBodyName) continue;
        const Bounds b = r->bounds();
        // The first part replaces whatever the caller passed in, so that a default Bounds does not
        // stretch the result.
        if (!any) out = b;
        out.Encapsulate(b.min());
        out.Encapsulate(b.max());
        any = true;
    }
    return any;
}

Light* Flash(Engine& e, GameObject* parent, const char* name, const Vector3& at, const Color& c) {
    GameObject* g = e.CreateObject(name, parent);
    g->transform().SetLocalPosition(at);
    auto* light = g->AddComponent<Light>();
    light->type = LightType::Point;
    light->color = c;
    light->range = kLightRange;
    light->intensity = kLightIntensity;
    return light;
}
}  // namespace

void AddLivery(Engine& e, GameObject* visual) {
    Bounds b;
    // Without a painted part there is nothing to measure, and the car gets no panels.
    if (!BodyBounds(visual, b)) return;
    auto black = StandardShaders::Of(e).Lit(kPanel, "Police Panels");
    const Vector3 lo = b.min(), hi = b.max(), size = b.size();
    // For a body from 0.3 m to 1.3 m high, the panel's centre is at 0.65 m and its height 0.3 m,
    // so it covers 0.5 m to 0.8 m.
    const float y = lo.y + kDoorHeightShare * size.y;
    const float h = 0.3f * size.y;
    // Half a thickness outwards puts the panel's inner face on the body's side, where it is not
    // hidden inside the paint.
    for (float x : {lo.x - kPanelThickness / 2.f, hi.x + kPanelThickness / 2.f})
        Box(e, visual, "Police Door", {kPanelThickness, h, kDoorLengthShare * size.z}, {x, y, b.center.z}, black);
}

GameObject* AddLightBar(Engine& e, GameObject* visual, const Vector3& seat) {
    Bounds b;
    float roof = seat.y + kRoofAboveSeat;
    if (BodyBounds(visual, b)) roof = b.max().y;
    const StandardShaders& shaders = StandardShaders::Of(e);
    // Offsets from the roof: x is 0.275 m to each side, and y is 0.1 + 0.06 = 0.16 m, which rests
    // the lens on top of the bar.
    const float x = kBarSize.x / 4.f, y = kBarSize.y + kLensSize.y / 2.f;
    // The bar itself is always there, its lenses dark; the pivot lays the lit lenses over them.
    GameObject* bar = Box(e, visual, "Light Bar", kBarSize, {0.f, roof + kBarSize.y / 2.f, seat.z},
                          shaders.Lit(kBarBase, "Light Bar"));
    // The bar's own centre is 0.05 m above the roof, so the lens height within it is 0.16 - 0.05 =
    // 0.11 m.
    Box(e, bar, "Lens Red", kLensSize, {-x, y - kBarSize.y / 2.f, 0.f}, shaders.Lit(kDarkRed, "Lens Red"));
    Box(e, bar, "Lens Blue", kLensSize, {x, y - kBarSize.y / 2.f, 0.f}, shaders.Lit(kDarkBlue, "Lens Blue"));
    // A child of the visual and not of the bar, so hiding the pivot leaves the bar and its dark
    // lenses in view.
    GameObject* pivot = e.CreateObject("SirenePivot", visual);
    pivot->transform().SetLocalPosition({0.f, roof, seat.z});
    auto* lights = pivot->AddComponent<SirenLights>();
    lights->redLens = std::make_shared<Material>(shaders.standard, "Siren Red");
    lights->blueLens = std::make_shared<Material>(shaders.standard, "Siren Blue");
    // 1 cm larger in each dimension, so the lit lens stands 5 mm proud of the dark one on every
    // face and the two do not share surfaces.
    const Vector3 lit = kLensSize + Vector3{kLitGrow, kLitGrow, kLitGrow};
    Box(e, pivot, "Siren Red", lit, {-x, y, 0.f}, lights->redLens);
    Box(e, pivot, "Siren Blue", lit, {x, y, 0.f}, lights->blueLens);
    lights->redLight = Flash(e, pivot, "Siren Red Light", {-x, y + kLightLift, 0.f}, lights->red);
    lights->blueLight = Flash(e, pivot, "Siren Blue Light", {x, y + kLightLift, 0.f}, lights->blue);
    return pivot;
}

}  // namespace smk::TrafficLightBar
