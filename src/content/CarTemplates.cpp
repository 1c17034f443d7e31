#include "content/CarTemplates.h"

#include <memory>

#include "core/CarCameraValue.h"
#include "core/CarHupe.h"
#include "engine/audio/AudioSource.h"
#include "core/CarNameHolder.h"
#include "core/IsMenu.h"
#include "core/OverrideCarFlameSound.h"
#include "core/OverrideCarTurboSound.h"
#include "core/StraightCutGearbox.h"
#include "engine/core/Engine.h"
#include "engine/net/rooms/NetworkView.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/render/StandardShaders.h"
#include "engine/resources/Resources.h"
#include "menu/GameData.h"
#include "stunts/StuntPointManager.h"
#include "vehicle/CarBuilder.h"
#include "vehicle/CarController.h"
#include "vehicle/CarDriverCharacter.h"
#include "vehicle/CarExhaust.h"
#include "vehicle/CarLamps.h"
#include "vehicle/CarNetworkSync.h"
#include "vehicle/VehicleSettings.h"
#include "vehicle/VehicleSoundBank.h"
#include "vehicle/WheelCollider.h"

namespace smk::CarTemplates {

namespace {

using Steering = SetupBehaviour::SteeringType;

CarSpec Car(const std::string& name, float mass, DriveType drive, float torque, float maxRpm,
            std::vector<float> gears, float finalRatio, float maxspeed) {
    CarSpec s;
    s.name = name;
    CarBlueprint& b = s.blueprint;
    b.name = name;
    b.mass = mass;
    b.drive = drive;
    b.drivetrain.maxEngineTorque = torque;
    b.drivetrain.maxEngineRPM = maxRpm;
    b.drivetrain.gearShiftUpRPM = 0.92f * maxRpm;
    b.drivetrain.gearShiftDownRPM = 0.42f * maxRpm;
    b.drivetrain.gearRatios = std::move(gears);
    b.drivetrain.finalRatio = finalRatio;
    b.maxspeed = maxspeed;
    return s;
}

void Size(CarSpec& s, Vector3 body, float wheelbase, float track, float wheelRadius, float comHeight) {
    s.blueprint.bodySize = body;
    s.blueprint.wheelbase = wheelbase;
    s.blueprint.frontTrack = track;
    s.blueprint.rearTrack = track;
    s.blueprint.wheelRadius = wheelRadius;
    s.blueprint.centerOfMassHeight = comHeight;
}

}  // namespace

std::vector<CarSpec> Specs() {
    std::vector<CarSpec> specs;
    {  // A light coupé that throws its tail out at a touch: the drifter's first car.
        CarSpec s = Car("Kestrel", 1080, DriveType::RearWheel, 270, 7600, {3.4f, 2.25f, 1.65f, 1.28f, 1.02f, 0.86f}, 3.9f, 215);
        Size(s, {1.74f, 0.95f, 4.05f}, 2.45f, 1.5f, 0.31f, 0.4f);
        s.body = {0.5f, 1.75f, 0.45f, -0.25f, 0.84f, 1, false, false, false};
        s.steering = Steering::high;
        s.cameraDistance = 6.0f;
        s.cameraHeight = 1.8f;
        s.hornPitch = 480.0f;
        s.zeroToHundred = 5.2f;
        specs.push_back(s);
    }
    {  // A turbo tuner saloon with a big wing and a whining straight-cut box.
        CarSpec s = Car("Ronin", 1290, DriveType::RearWheel, 360, 7200, {3.3f, 2.15f, 1.55f, 1.2f, 0.97f, 0.82f}, 3.7f, 240);
        Size(s, {1.8f, 1.05f, 4.45f}, 2.65f, 1.56f, 0.33f, 0.43f);
        s.blueprint.useTurbo = true;
        s.body = {0.55f, 2.1f, 0.5f, -0.3f, 0.86f, 2, false, false, false};
        s.straightCutGearbox = true;
        s.ownTurboSound = true;
        s.steering = Steering::Medium;
        s.zeroToHundred = 4.9f;
        specs.push_back(s);
    }
    {  // A heavy muscle car: a long bonnet, a big engine and a lazy, wide slide.
        CarSpec s = Car("Bison", 1720, DriveType::RearWheel, 590, 6200, {2.9f, 1.95f, 1.38f, 1.02f, 0.8f}, 3.4f, 245);
        Size(s, {1.92f, 1.05f, 4.8f}, 2.85f, 1.62f, 0.35f, 0.48f);
        s.blueprint.springFrequency = 1.35f;
        s.blueprint.brakeTorque = 3400.0f;
        s.blueprint.handbrakeTorque = 6500.0f;
        s.body = {0.62f, 1.9f, 0.48f, -0.55f, 0.84f, 1, true, false, false};
        s.overrideBehaviour = true;
        s.cameraDistance = 7.2f;
        s.cameraHeight = 2.1f;
        s.hornPitch = 330.0f;
        s.zeroToHundred = 4.5f;
        specs.push_back(s);
    }
    {  // A low all-wheel-drive sports car that grips and goes.
        CarSpec s = Car("Mako", 1420, DriveType::AllWheel, 440, 7400, {3.3f, 2.1f, 1.55f, 1.2f, 0.98f, 0.82f}, 3.8f, 255);
        Size(s, {1.86f, 0.95f, 4.35f}, 2.6f, 1.6f, 0.33f, 0.41f);
        s.blueprint.useTurbo = true;
        s.body = {0.5f, 1.9f, 0.42f, -0.15f, 0.82f, 1, false, false, true};
        s.steering = Steering::Medium;
        s.zeroToHundred = 3.6f;
        specs.push_back(s);
    }
    {  // An off-road truck on tall springs and big tyres, at home on the dirt.
        CarSpec s = Car("Dune", 1650, DriveType::AllWheel, 440, 6000, {3.6f, 2.3f, 1.6f, 1.2f, 0.95f}, 4.1f, 175);
        Size(s, {1.95f, 1.35f, 4.5f}, 2.75f, 1.7f, 0.41f, 0.62f);
        s.blueprint.groundClearance = 0.34f;
        s.blueprint.suspensionDistance = 0.34f;
        s.blueprint.springFrequency = 1.25f;
        s.blueprint.dampingRatio = 0.5f;
        s.blueprint.dragCoefficient = 0.48f;
        s.blueprint.brakeTorque = 3800.0f;
        s.blueprint.downforce = 0.2f;
        s.body = {0.75f, 2.3f, 0.62f, -0.2f, 0.9f, 0, false, true, true};
        s.offRoad = true;
        s.overrideBehaviour = true;
        s.cameraDistance = 7.5f;
        s.cameraHeight = 2.5f;
        s.hornPitch = 360.0f;
        s.zeroToHundred = 5.5f;
        specs.push_back(s);
    }
    {  // A wide mid-engined supercar that runs well past 250 km/h.
        CarSpec s = Car("Vortex", 1480, DriveType::RearWheel, 720, 8200,
                        {3.1f, 2.1f, 1.6f, 1.3f, 1.08f, 0.92f, 0.8f}, 3.45f, 325);
        Size(s, {1.98f, 0.88f, 4.5f}, 2.7f, 1.68f, 0.34f, 0.38f);
        s.blueprint.centerOfMassForward = -0.15f;
        s.blueprint.dragCoefficient = 0.3f;
        s.blueprint.downforce = 0.9f;
        s.blueprint.brakeTorque = 3400.0f;
        s.body = {0.45f, 1.6f, 0.4f, 0.1f, 0.78f, 2, false, false, true};
        s.straightCutGearbox = true;
        s.cameraDistance = 6.8f;
        s.cameraHeight = 1.8f;
        s.hornPitch = 520.0f;
        s.zeroToHundred = 4.2f;
        specs.push_back(s);
    }
    {  // A nimble front-wheel-drive hatchback.
        CarSpec s = Car("Nimbus", 1050, DriveType::FrontWheel, 220, 6900, {3.5f, 2.1f, 1.45f, 1.12f, 0.9f}, 4.0f, 195);
        Size(s, {1.72f, 1.15f, 3.9f}, 2.5f, 1.48f, 0.3f, 0.46f);
        s.blueprint.centerOfMassForward = 0.25f;
        s.body = {0.58f, 1.9f, 0.58f, -0.45f, 0.9f, 1, false, false, false};
        s.steering = Steering::Medium;
        s.cameraDistance = 5.8f;
        s.cameraHeight = 1.9f;
        s.hornPitch = 560.0f;
        s.zeroToHundred = 5.8f;
        specs.push_back(s);
    }
    {  // A grand tourer: long, planted and quick.
        CarSpec s = Car("Falcon", 1560, DriveType::RearWheel, 540, 7000, {3.2f, 2.1f, 1.5f, 1.18f, 0.96f, 0.8f}, 3.5f, 275);
        Size(s, {1.9f, 1.0f, 4.7f}, 2.78f, 1.6f, 0.34f, 0.43f);
        s.blueprint.useTurbo = true;
        s.blueprint.brakeTorque = 3200.0f;
        s.body = {0.52f, 2.2f, 0.46f, -0.35f, 0.84f, 1, false, false, false};
        s.cameraDistance = 7.0f;
        s.zeroToHundred = 4.9f;
        specs.push_back(s);
    }
    return specs;
}

CarSpec SpecFor(const std::string& name) {
    std::vector<CarSpec> specs = Specs();
    for (CarSpec& s : specs) {
        if (s.name == name) return s;
    }
    CarSpec s = specs.front();
    s.name = name;
    s.blueprint.name = name;
    return s;
}

namespace {

constexpr Color kGlassTint{0.05f, 0.06f, 0.09f, 0.6f};
constexpr Color kTrim{0.06f, 0.06f, 0.07f, 1.0f};
constexpr Color kTyre{0.07f, 0.07f, 0.07f, 1.0f};
constexpr Color kRim{0.3f, 0.3f, 0.3f, 1.0f};
constexpr Color kHeadLamp{1.0f, 0.97f, 0.85f, 1.0f};
constexpr Color kTailLamp{0.9f, 0.05f, 0.05f, 1.0f};
constexpr Color kBeam{1.0f, 0.96f, 0.88f, 1.0f};
constexpr float kSideways = 90.0f;  // a cylinder along y turned into an axle along x
constexpr float kHeadlightRange = 45.0f;
constexpr float kHeadlightAngle = 55.0f;
constexpr float kTailRange = 4.0f;

struct Paint {
    Color body;
    Color glass = kGlassTint;
    Color rim = kRim;
    Color flame{1.0f, 0.35f, 0.0f, 1.0f};
    Color smoke{0.9f, 0.9f, 0.9f, 1.0f};
};

Paint PaintOf(Engine& e, const CarSpec& spec) {
    Paint p;
    p.body = spec.paint;
    auto data = Resources::Of(e).LoadData<GameData>(GameData::kResourcePath);
    if (!data) return p;
    for (const CarClass& c : data->CarList) {
        if (c.CarName != spec.name) continue;
        p.body = c.StockCarColor.carBodyColor;
        p.body.a = 1.0f;
        p.glass = c.StockCarColor.glassColor;
        p.rim = c.StockCarColor.rimColor;
        p.flame = c.StockCarColor.nosColor;
        p.smoke = c.StockCarColor.smokeColor;
        break;
    }
    return p;
}

void Box(Mesh& into, const Vector3& size, const Vector3& at) {
    into.Append(ProceduralMesh::Box(Vector3::one), at, Quaternion::identity, size);
}

struct BodyMeshes {
    Mesh body, glass, trim, head, tail;
};

BodyMeshes MakeBody(const CarSpec& spec) {
    const CarBlueprint& b = spec.blueprint;
    const BodyStyle& st = spec.body;
    const float w = b.bodySize.x, l = b.bodySize.z;
    const float base = b.groundClearance;
    const float top = base + st.height;
    BodyMeshes m;
    Box(m.body, {w, st.height, l}, {0, base + 0.5f * st.height, 0});
    const float cw = w * st.cabinWidthShare;
    Box(m.body, {cw, st.cabinHeight, st.cabinLength}, {0, top + 0.5f * st.cabinHeight, st.cabinForward});
    Box(m.glass, {cw + 0.02f, 0.7f * st.cabinHeight, st.cabinLength - 0.1f},
        {0, top + 0.45f * st.cabinHeight, st.cabinForward});
    Box(m.trim, {w + 0.04f, 0.18f, 0.16f}, {0, base + 0.1f, 0.5f * l});
    Box(m.trim, {w + 0.04f, 0.18f, 0.16f}, {0, base + 0.1f, -0.5f * l});
    Box(m.trim, {w + 0.06f, 0.08f, 0.7f * l}, {0, base + 0.04f, 0});
    if (st.spoiler == 1) Box(m.body, {0.9f * w, 0.05f, 0.25f}, {0, top + 0.03f, -0.5f * l + 0.15f});
    if (st.spoiler == 2) {
        Box(m.body, {w, 0.05f, 0.35f}, {0, top + 0.3f, -0.5f * l + 0.2f});
        Box(m.trim, {0.06f, 0.3f, 0.1f}, {-0.35f * w, top + 0.15f, -0.5f * l + 0.2f});
        Box(m.trim, {0.06f, 0.3f, 0.1f}, {0.35f * w, top + 0.15f, -0.5f * l + 0.2f});
    }
    if (st.hoodScoop) Box(m.body, {0.35f * w, 0.12f, 0.6f}, {0, top + 0.06f, 0.28f * l});
    if (st.roofRack) {
        const float roof = top + st.cabinHeight;
        Box(m.trim, {cw, 0.05f, 0.05f}, {0, roof + 0.08f, st.cabinForward + 0.4f * st.cabinLength});
        Box(m.trim, {cw, 0.05f, 0.05f}, {0, roof + 0.08f, st.cabinForward - 0.4f * st.cabinLength});
        Box(m.trim, {0.05f, 0.05f, st.cabinLength}, {-0.45f * cw, roof + 0.1f, st.cabinForward});
        Box(m.trim, {0.05f, 0.05f, st.cabinLength}, {0.45f * cw, roof + 0.1f, st.cabinForward});
    }
    if (st.fenderFlares) {
        for (float z : {0.5f * b.wheelbase, -0.5f * b.wheelbase}) {
            for (float x : {-0.5f * w, 0.5f * w}) Box(m.body, {0.1f, 0.2f, 2.4f * b.wheelRadius}, {x, top - 0.1f, z});
        }
    }
    for (float x : {-0.35f * w, 0.35f * w}) {
        Box(m.head, {0.3f, 0.1f, 0.04f}, {x, top - 0.12f, 0.5f * l + 0.01f});
        Box(m.tail, {0.3f, 0.1f, 0.04f}, {x, top - 0.12f, -0.5f * l - 0.01f});
    }
    return m;
}

GameObject* Part(Engine& e, GameObject* parent, const std::string& name, Mesh mesh, std::shared_ptr<Material> material) {
    GameObject* obj = e.CreateObject(name, parent);
    obj->AddComponent<MeshFilter>(std::make_shared<Mesh>(std::move(mesh)));
    obj->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(material));
    return obj;
}

void AddBody(Engine& e, GameObject* root, const CarSpec& spec, const Paint& paint) {
    const StandardShaders& shaders = StandardShaders::Of(e);
    BodyMeshes m = MakeBody(spec);
    auto bodyMaterial = std::make_shared<Material>(shaders.carPaint, spec.name + " Paint");
    bodyMaterial->SetColor("_Color", paint.body);
    Part(e, root, kBodyName, std::move(m.body), bodyMaterial);
    auto glass = std::make_shared<Material>(shaders.glass, spec.name + " Glass");
    glass->SetColor("_Color", paint.glass);
    glass->SetFloat("_isMainGlass", 1.0f);
    Part(e, root, "Glass", std::move(m.glass), glass);
    Part(e, root, "Trim", std::move(m.trim), shaders.Lit(kTrim, "Trim"));
    Part(e, root, "Head Lamps", std::move(m.head), shaders.Lit(kHeadLamp, "Head Lamps"));
    Part(e, root, "Tail Lamps", std::move(m.tail), shaders.Lit(kTailLamp, "Tail Lamps"));
}

void AddWheelMesh(Engine& e, GameObject* holder, const CarBlueprint& b, const Paint& paint) {
    const StandardShaders& shaders = StandardShaders::Of(e);
    const Quaternion axle = Quaternion::Euler(0, 0, kSideways);
    Mesh tyre;
    tyre.Append(ProceduralMesh::Cylinder(b.wheelRadius, b.wheelWidth, 12), Vector3::zero, axle);
    Part(e, holder, "Tyre", std::move(tyre), shaders.Lit(kTyre, "Tyre"));
    Mesh rim;
    rim.Append(ProceduralMesh::Cylinder(0.62f * b.wheelRadius, b.wheelWidth + 0.02f, 8), Vector3::zero, axle);
    auto rimMaterial = std::make_shared<Material>(shaders.rim, "Rim");
    rimMaterial->SetColor("_RimColor", paint.rim);
    Part(e, holder, "Rim", std::move(rim), rimMaterial);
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
    light->spotAngle = kHeadlightAngle;
    light->SetEnabled(false);
    return light;
}

void AddLamps(Engine& e, GameObject* root, const CarSpec& spec) {
    const CarBlueprint& b = spec.blueprint;
    const float y = b.groundClearance + spec.body.height - 0.12f;
    const float z = 0.5f * b.bodySize.z;
    auto* lights = root->AddComponent<CarLamps>();
    for (float x : {-0.35f * b.bodySize.x, 0.35f * b.bodySize.x}) {
        lights->headLights.emplace_back(AddLight(e, root, "Headlight", {x, y, z + 0.05f}, 0, LightType::Spot, kBeam, kHeadlightRange));
        lights->brakeLights.emplace_back(AddLight(e, root, "Brake Light", {x, y, -z - 0.05f}, 180, LightType::Point, kTailLamp, kTailRange));
        lights->reverseLights.emplace_back(AddLight(e, root, "Reverse Light", {x * 0.6f, y, -z - 0.05f}, 180, LightType::Point, kBeam, kTailRange));
        auto& indicators = x < 0 ? lights->indicatorLeftLights : lights->indicatorRightLights;
        indicators.emplace_back(AddLight(e, root, "Indicator", {x * 1.2f, y, z}, 0, LightType::Point, Color(1, 0.6f, 0, 1), kTailRange));
    }
}

ParticleSystem* AddParticles(Engine& e, GameObject* parent, const std::string& name, const Vector3& at, float pitch,
                             const Color& color, float rate, float size) {
    GameObject* obj = e.CreateObject(name, parent);
    obj->transform().SetLocalPosition(at);
    obj->transform().SetLocalEulerAngles({pitch, 180, 0});
    auto* ps = obj->AddComponent<ParticleSystem>();
    ps->main.playOnAwake = false;
    ps->main.startLifetime = MinMaxCurve(0.8f, 1.4f);
    ps->main.startSpeed = MinMaxCurve(1.0f, 2.5f);
    ps->main.startSize = MinMaxCurve(0.6f * size, size);
    ps->main.startColor = color;
    ps->main.maxParticles = 60;
    ps->emission.rateOverTime = MinMaxCurve(rate);
    ps->material = StandardShaders::Of(e).Lit(color, name);
    return ps;
}

void AddSounds(Engine& e, GameObject* root, const CarSpec& spec) {
    const VehicleSettings& settings = VehicleSettings::Of(e);
    auto* horn = root->AddComponent<CarHupe>();
    horn->HupeClip = VehicleSoundBank::Horn(spec.hornPitch);
    if (spec.straightCutGearbox) {
        auto* box = root->AddComponent<StraightCutGearbox>();
        box->useStraightCutGearboxSound = true;
        box->straightCutGearboxClip = VehicleSoundBank::GearWhine();
    }
    if (spec.ownTurboSound) {
        auto* turbo = root->AddComponent<OverrideCarTurboSound>();
        turbo->turboClip = settings.turboClip;
        turbo->blowoutClip = settings.blowoutClips;
        turbo->TurboVolume = 0.5f;
    }
    root->AddComponent<OverrideCarFlameSound>()->exhaustFlameClips = settings.exhaustFlameClips;
}

void AddEffects(Engine& e, const BuiltCar& car, const CarSpec& spec, const Paint& paint) {
    const CarBlueprint& b = spec.blueprint;
    for (size_t i = 0; i < car.wheels.size(); ++i) {
        CarWheel& w = car.controller->wheels[i];
        w.groundParticles = AddParticles(e, &car.wheels[i]->gameObject(), "Ground Particles", {0, -b.wheelRadius, 0}, -20,
                                         paint.smoke, 25.0f, 1.4f);
    }
    GameObject* exhaust = e.CreateObject("Exhaust", car.root);
    exhaust->transform().SetLocalPosition({0.3f * b.bodySize.x, b.groundClearance + 0.12f, -0.5f * b.bodySize.z - 0.05f});
    auto* ex = exhaust->AddComponent<CarExhaust>();
    ex->boostFlameColor = paint.flame;
    ex->smoke = AddParticles(e, exhaust, "Exhaust Smoke", Vector3::zero, 0, Color(0.6f, 0.6f, 0.6f, 0.5f), 4.0f, 0.3f);
    ex->flame = AddParticles(e, exhaust, "Exhaust Flame", Vector3::zero, 0, paint.flame, 40.0f, 0.25f);
}

void AddGameComponents(GameObject* root, const CarSpec& spec) {
    root->AddComponent<CarNameHolder>()->CarName = spec.name;
    auto* setup = root->AddComponent<SetupBehaviour>();
    setup->IsOfforad = spec.offRoad;
    setup->overrideBehaviour = spec.overrideBehaviour;
    setup->steeringType = spec.steering;
    auto* camera = root->AddComponent<CarCameraValue>();
    camera->Distance = spec.cameraDistance;
    camera->Height = spec.cameraHeight;
}

}  // namespace

GameObject* BuildCar(Engine& engine, const CarSpec& spec, GameObject* parent) {
    Engine::BuildScope scope(engine);
    const Paint paint = PaintOf(engine, spec);
    BuiltCar car = CarBuilder::Build(engine, spec.blueprint, parent);
    GameObject* root = car.root;
    AddGameComponents(root, spec);
    AddSounds(engine, root, spec);
    GameObject* visual = engine.CreateObject("Visual", root);
    AddBody(engine, visual, spec, paint);
    for (GameObject* model : car.wheelModels) AddWheelMesh(engine, model, spec.blueprint, paint);
    AddLamps(engine, root, spec);
    AddEffects(engine, car, spec, paint);
    engine.CreateObject(CarNameHolder::kWipersObjectName, visual);
    GameObject* tag = engine.CreateObject(kNameTagName, root);
    tag->transform().SetLocalPosition({0, spec.blueprint.bodySize.y + 1.2f, 0});
    root->AddComponent<NetworkView>();
    root->AddComponent<CarNetworkSync>()->playerNickname = tag;
    root->AddComponent<StuntPointManager>();
    GameObject* seat = engine.CreateObject("Driver Seat", root);
    seat->transform().SetLocalPosition({-0.3f * spec.blueprint.bodySize.x, spec.blueprint.groundClearance + 0.35f, 0.0f});
    seat->AddComponent<CarDriverCharacter>()->SetEnabled(false);
    return root;
}

GameObject* BuildMenuCar(Engine& engine, const CarSpec& spec, GameObject* parent) {
    Engine::BuildScope scope(engine);
    const Paint paint = PaintOf(engine, spec);
    const CarBlueprint& b = spec.blueprint;
    GameObject* root = engine.CreateObject(spec.name, parent);
    root->AddComponent<IsMenu>();
    root->AddComponent<CarNameHolder>()->CarName = spec.name;
    GameObject* visual = engine.CreateObject("Visual", root);
    AddBody(engine, visual, spec, paint);
    engine.CreateObject(CarNameHolder::kWipersObjectName, visual);
    GameObject* wheels = engine.CreateObject("Wheel Models", root);
    for (int i = 0; i < 4; ++i) {
        GameObject* w = engine.CreateObject(CarBuilder::kWheelNames[i], wheels);
        const bool front = i < 2, left = (i % 2) == 0;
        w->transform().SetLocalPosition(
            {(left ? -0.5f : 0.5f) * (front ? b.frontTrack : b.rearTrack), b.wheelRadius, (front ? 0.5f : -0.5f) * b.wheelbase});
        AddWheelMesh(engine, w, b, paint);
    }
    return root;
}

void Register(Engine& engine) {
    std::vector<std::string> names;
    if (auto data = Resources::Of(engine).LoadData<GameData>(GameData::kResourcePath)) {
        for (const CarClass& c : data->CarList) names.push_back(c.CarName);
    }
    if (names.empty()) {
        for (const CarSpec& s : Specs()) names.push_back(s.name);
    }
    Resources& resources = Resources::Of(engine);
    for (const std::string& name : names) {
        const CarSpec spec = SpecFor(name);
        resources.RegisterTemplate(kCarsFolder + name,
                                   [spec](Engine& e, GameObject* parent) { return BuildCar(e, spec, parent); });
        resources.RegisterTemplate(kMenuVehiclesFolder + name,
                                   [spec](Engine& e, GameObject* parent) { return BuildMenuCar(e, spec, parent); });
    }
}

}  // namespace smk::CarTemplates
