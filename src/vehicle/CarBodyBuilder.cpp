/*
 * Builds a car's visible parts from its blueprint and style: boxes are merged into one mesh per
 * material, and each mesh becomes a child object with its own renderer. Lights and particle
 * systems are added as further children, placed from the same body dimensions so that they line up
 * with the boxes. All positions are in the car's frame, with y = 0 at the road and z = 0 between
 * the axles. AddEffects needs a car whose controller already holds its wheels; the other functions
 * need only a parent object.
 */
#include "vehicle/CarBodyBuilder.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/render/StandardShaders.h"
#include "vehicle/CarBuilder.h"
#include "vehicle/CarController.h"
#include "vehicle/CarExhaust.h"
#include "vehicle/CarLamps.h"
#include "vehicle/WheelCollider.h"

namespace smk::CarBodyBuilder {

namespace {

constexpr Color kTrim{0.06f, 0.06f, 0.07f, 1.0f};
constexpr Color kTyre{0.07f, 0.07f, 0.07f, 1.0f};
constexpr Color kHeadLamp{1.0f, 0.97f, 0.85f, 1.0f};
constexpr Color kTailLamp{0.9f, 0.05f, 0.05f, 1.0f};
constexpr Color kBeam{1.0f, 0.96f, 0.88f, 1.0f};
constexpr Color kIndicator{1.0f, 0.6f, 0.0f, 1.0f};
constexpr Color kExhaustSmoke{0.6f, 0.6f, 0.6f, 0.5f};
constexpr float kSideways = 90.0f;  // a cylinder along y turned into an axle along x
constexpr float kHeadlightRange = 45.0f;
constexpr float kHeadlightAngle = 55.0f;
constexpr float kTailRange = 4.0f;
constexpr float kLampInset = 0.12f;  // lamps sit this far below the top of the lower body
constexpr float kRimShare = 0.62f;
constexpr int kTyreSegments = 12;
constexpr int kRimSegments = 8;

// Scales a unit cube to `size` and centres it on `at`, so a box that should rest on a surface has
// to be raised by half its height.
void Box(Mesh& into, const Vector3& size, const Vector3& at) {
    into.Append(ProceduralMesh::Box(Vector3::one), at, Quaternion::identity, size);
}

// One mesh per material, so that many boxes still end up as only five renderers.
struct BodyMeshes {
    Mesh body, glass, trim, head, tail;
};

// `top` is the height of the lower body's upper face, from which the add-ons are measured. Parts
// go into the body mesh to take the paint, or into the trim mesh to stay dark.
void AddOns(BodyMeshes& m, const CarBlueprint& b, const CarBodyStyle& st, float top, float cabinWidth) {
    const float w = b.bodySize.x, l = b.bodySize.z;
    if (st.spoiler == 1) Box(m.body, {0.9f * w, 0.05f, 0.25f}, {0, top + 0.03f, -0.5f * l + 0.15f});
    if (st.spoiler == 2) {
        Box(m.body, {w, 0.05f, 0.35f}, {0, top + 0.3f, -0.5f * l + 0.2f});
        // The struts are 0.3 tall and centred 0.15 above the body, so they reach exactly from its
        // top to the middle of the wing; a change to the wing's height has to change both.
        Box(m.trim, {0.06f, 0.3f, 0.1f}, {-0.35f * w, top + 0.15f, -0.5f * l + 0.2f});
        Box(m.trim, {0.06f, 0.3f, 0.1f}, {0.35f * w, top + 0.15f, -0.5f * l + 0.2f});
    }
    if (st.hoodScoop) Box(m.body, {0.35f * w, 0.12f, 0.6f}, {0, top + 0.06f, 0.28f * l});
    if (st.roofRack) {
        // The rack sits on the cabin's roof, so its bars follow the cabin's length, width and
        // forward offset rather than the body's.
        const float roof = top + st.cabinHeight;
        for (float z : {0.4f, -0.4f})
            Box(m.trim, {cabinWidth, 0.05f, 0.05f}, {0, roof + 0.08f, st.cabinForward + z * st.cabinLength});
        for (float x : {-0.45f, 0.45f})
            Box(m.trim, {0.05f, 0.05f, st.cabinLength}, {x * cabinWidth, roof + 0.1f, st.cabinForward});
    }
    if (st.fenderFlares) {
        for (float z : {0.5f * b.wheelbase, -0.5f * b.wheelbase}) {
            // Centred on the body's side, so half of the 0.1 width stands out. With a 0.33 wheel
            // radius the flare is 0.79 long, a little more than the wheel's 0.66 diameter.
            for (float x : {-0.5f * w, 0.5f * w}) Box(m.body, {0.1f, 0.2f, 2.4f * b.wheelRadius}, {x, top - 0.1f, z});
        }
    }
}

BodyMeshes MakeBody(const CarBlueprint& b, const CarBodyStyle& st) {
    const float w = b.bodySize.x, l = b.bodySize.z;
    const float base = b.groundClearance;
    // With the default clearance of 0.18 and height of 0.55 the lower body spans 0.18 to 0.73, and
    // the cabin stands on top of that.
    const float top = base + st.height;
    const float cw = w * st.cabinWidthShare;
    BodyMeshes m;
    Box(m.body, {w, st.height, l}, {0, base + 0.5f * st.height, 0});
    Box(m.body, {cw, st.cabinHeight, st.cabinLength}, {0, top + 0.5f * st.cabinHeight, st.cabinForward});
    // The glass is 2 cm wider than the cabin and so shows 1 cm proud on each side, while its ends
    // lie 5 cm inside the cabin box.
    Box(m.glass, {cw + 0.02f, 0.7f * st.cabinHeight, st.cabinLength - 0.1f},
        {0, top + 0.45f * st.cabinHeight, st.cabinForward});
    Box(m.trim, {w + 0.04f, 0.18f, 0.16f}, {0, base + 0.1f, 0.5f * l});
    Box(m.trim, {w + 0.04f, 0.18f, 0.16f}, {0, base + 0.1f, -0.5f * l});
    Box(m.trim, {w + 0.06f, 0.08f, 0.7f * l}, {0, base + 0.04f, 0});
    AddOns(m, b, st, top, cw);
    for (float x : {-0.35f * w, 0.35f * w}) {
        // The lenses stand 3 cm out of the body's ends. AddLamps repeats this x and height for the
        // lights, so the two must be changed together.
        Box(m.head, {0.3f, 0.1f, 0.04f}, {x, top - kLampInset, 0.5f * l + 0.01f});
        Box(m.tail, {0.3f, 0.1f, 0.04f}, {x, top - kLampInset, -0.5f * l - 0.01f});
    }
    return m;
}

// Takes the mesh by value: callers move theirs in, and it ends up owned by the new object's
// filter.
GameObject* Part(Engine& e, GameObject* parent, const std::string& name, Mesh mesh,
                 std::shared_ptr<Material> material) {
    GameObject* obj = e.CreateObject(name, parent);
    obj->AddComponent<MeshFilter>(std::make_shared<Mesh>(std::move(mesh)));
    obj->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(material));
    return obj;
}

Light* AddLight(Engine& e, GameObject* parent, const std::string& name, const Vector3& at, float yaw, LightType type,
                const Color& color, float range) {
    GameObject* obj = e.CreateObject(name, parent);
    obj->transform().SetLocalPosition(at);
    obj->transform().SetLocalEulerAngles({0, yaw, 0});
    auto* light = obj->AddComponent<Light>();
    light->type = type;
    light->color = color;
    light->range = range;
    // Set on every light, but a cone angle only shapes the spot lights.
    light->spotAngle = kHeadlightAngle;
    // Lights start dark and wait for CarLamps to switch them.
    light->SetEnabled(false);
    return light;
}

}  // namespace

void AddBody(Engine& e, GameObject* parent, const CarBlueprint& b, const CarBodyStyle& style, const CarPaint& paint) {
    const StandardShaders& shaders = StandardShaders::Of(e);
    BodyMeshes m = MakeBody(b, style);
    // The paint and glass materials are created for this car alone, so setting their colours
    // leaves other cars as they are.
    auto bodyMaterial = std::make_shared<Material>(shaders.carPaint, b.name + " Paint");
    bodyMaterial->SetColor("_Color", paint.body);
    // The body's name is the shared constant because the paintable renderer is known by it.
    Part(e, parent, kBodyName, std::move(m.body), bodyMaterial);
    auto glass = std::make_shared<Material>(shaders.glass, b.name + " Glass");
    glass->SetColor("_Color", paint.glass);
    glass->SetFloat("_isMainGlass", 1.0f);
    Part(e, parent, "Glass", std::move(m.glass), glass);
    Part(e, parent, "Trim", std::move(m.trim), shaders.Lit(kTrim, "Trim"));
    Part(e, parent, "Head Lamps", std::move(m.head), shaders.Lit(kHeadLamp, "Head Lamps"));
    Part(e, parent, "Tail Lamps", std::move(m.tail), shaders.Lit(kTailLamp, "Tail Lamps"));
}

void AddWheel(Engine& e, GameObject* holder, const CarBlueprint& b, const CarPaint& paint) {
    const StandardShaders& shaders = StandardShaders::Of(e);
    const Quaternion axle = Quaternion::Euler(0, 0, kSideways);
    Mesh tyre;
    tyre.Append(ProceduralMesh::Cylinder(b.wheelRadius, b.wheelWidth, kTyreSegments), Vector3::zero, axle);
    Part(e, holder, "Tyre", std::move(tyre), shaders.Lit(kTyre, "Tyre"));
    Mesh rim;
    // The rim is 2 cm wider than the tyre, so its faces stand 1 cm out on each side instead of
    // being buried in the tyre's solid cylinder. A 0.33 wheel gets a rim radius of about 0.2.
    rim.Append(ProceduralMesh::Cylinder(kRimShare * b.wheelRadius, b.wheelWidth + 0.02f, kRimSegments), Vector3::zero,
               axle);
    auto rimMaterial = std::make_shared<Material>(shaders.rim, "Rim");
    rimMaterial->SetColor("_RimColor", paint.rim);
    Part(e, holder, "Rim", std::move(rim), rimMaterial);
}

CarLamps* AddLamps(Engine& e, GameObject* root, const CarBlueprint& b, const CarBodyStyle& style) {
    const float y = b.groundClearance + style.height - kLampInset;
    // 5 cm beyond the body's end, which puts the lights just outside the lenses; -z mirrors it to
    // the rear.
    const float z = 0.5f * b.bodySize.z + 0.05f;
    auto* lamps = root->AddComponent<CarLamps>();
    for (float x : {-0.35f * b.bodySize.x, 0.35f * b.bodySize.x}) {
        lamps->headLights.emplace_back(
            AddLight(e, root, "Headlight", {x, y, z}, 0, LightType::Spot, kBeam, kHeadlightRange));
        lamps->brakeLights.emplace_back(
            AddLight(e, root, "Brake Light", {x, y, -z}, 180, LightType::Point, kTailLamp, kTailRange));
        // Scaling x keeps each light on its own side: on a 1.8 wide body the headlights are at
        // 0.63, the reverse lights at 0.38 and the indicators at 0.76.
        lamps->reverseLights.emplace_back(
            AddLight(e, root, "Reverse Light", {0.6f * x, y, -z}, 180, LightType::Point, kBeam, kTailRange));
        // x points to the car's right, so a negative x is the left side.
        auto& indicators = x < 0 ? lamps->indicatorLeftLights : lamps->indicatorRightLights;
        indicators.emplace_back(
            AddLight(e, root, "Indicator", {1.2f * x, y, z}, 0, LightType::Point, kIndicator, kTailRange));
    }
    return lamps;
}

ParticleSystem* AddParticles(Engine& e, GameObject* parent, const std::string& name, const Vector3& at, float pitch,
                             const Color& color, float rate, float size) {
    constexpr int kMaxParticles = 60;
    GameObject* obj = e.CreateObject(name, parent);
    obj->transform().SetLocalPosition(at);
    // The yaw of 180 turns the effect to the rear; since a positive pitch points down, a negative
    // one throws the particles up.
    obj->transform().SetLocalEulerAngles({pitch, 180, 0});
    auto* ps = obj->AddComponent<ParticleSystem>();
    ps->main.playOnAwake = false;
    ps->main.startLifetime = MinMaxCurve(0.8f, 1.4f);
    ps->main.startSpeed = MinMaxCurve(1.0f, 2.5f);
    ps->main.startSize = MinMaxCurve(0.6f * size, size);
    ps->main.startColor = color;
    // The cap leaves room for the densest effect here: the flame's 40 per second living at most
    // 1.4 s makes 56 at once. A higher rate or lifetime needs a higher cap.
    ps->main.maxParticles = kMaxParticles;
    ps->emission.rateOverTime = MinMaxCurve(rate);
    ps->material = StandardShaders::Of(e).Lit(color, name);
    return ps;
}

void AddEffects(Engine& e, const BuiltCar& car, const CarBlueprint& b, const CarPaint& paint) {
    constexpr float kDustRate = 25.0f, kDustSize = 1.4f, kDustPitch = -20.0f;
    constexpr float kSmokeRate = 4.0f, kSmokeSize = 0.3f, kFlameRate = 40.0f, kFlameSize = 0.25f;
    for (size_t i = 0; i < car.wheels.size(); ++i) {
        // Both lists share one index, so the controller must hold at least as many wheels, in the
        // same order, as the built car; CarBuilder fills them together.
        CarWheel& w = car.controller->wheels[i];
        // Hung on the wheel collider's object, one wheel radius below it, and handed to the
        // controller's wheel entry.
        w.groundParticles = AddParticles(e, &car.wheels[i]->gameObject(), "Ground Particles", {0, -b.wheelRadius, 0},
                                         kDustPitch, paint.smoke, kDustRate, kDustSize);
    }
    GameObject* exhaust = e.CreateObject("Exhaust", car.root);
    // Right of the centre line and 5 cm behind the body; smoke and flame both start from this
    // point.
    exhaust->transform().SetLocalPosition(
        {0.3f * b.bodySize.x, b.groundClearance + 0.12f, -0.5f * b.bodySize.z - 0.05f});
    auto* ex = exhaust->AddComponent<CarExhaust>();
    ex->boostFlameColor = paint.flame;
    ex->smoke = AddParticles(e, exhaust, "Exhaust Smoke", Vector3::zero, 0, kExhaustSmoke, kSmokeRate, kSmokeSize);
    ex->flame = AddParticles(e, exhaust, "Exhaust Flame", Vector3::zero, 0, paint.flame, kFlameRate, kFlameSize);
}

}  // namespace smk::CarBodyBuilder
