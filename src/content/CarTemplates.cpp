#include "content/CarTemplates.h"

#include <memory>

#include "content/CarModels.h"

#include "core/CarCameraValue.h"
#include "core/CarHupe.h"
#include "core/CarNameHolder.h"
#include "core/IsMenu.h"
#include "core/OverrideCarFlameSound.h"
#include "core/OverrideCarTurboSound.h"
#include "core/StraightCutGearbox.h"
#include "engine/core/Engine.h"
#include "engine/net/rooms/NetworkView.h"
#include "engine/resources/Resources.h"
#include "menu/GameData.h"
#include "stunts/StuntPointManager.h"
#include "vehicle/CarBuilder.h"
#include "vehicle/CarController.h"
#include "vehicle/CarDriverCharacter.h"
#include "vehicle/CarNetworkSync.h"
#include "vehicle/VehicleSettings.h"
#include "vehicle/VehicleSoundBank.h"

namespace smk::CarTemplates {

namespace {

using Steering = SetupBehaviour::SteeringType;

CarModel Car(const std::string& name, float mass, DriveType drive, float torque, float maxRpm, std::vector<float> gears,
             float finalRatio, float maxspeed) {
    CarModel s;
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

void Size(CarModel& s, Vector3 body, float wheelbase, float track, float wheelRadius, float comHeight) {
    s.blueprint.bodySize = body;
    s.blueprint.wheelbase = wheelbase;
    s.blueprint.frontTrack = track;
    s.blueprint.rearTrack = track;
    s.blueprint.wheelRadius = wheelRadius;
    s.blueprint.centerOfMassHeight = comHeight;
}

// A light coupé that throws its tail out at a touch: the drifter's first car.
CarModel Kestrel() {
    CarModel s =
        Car("Kestrel", 1080, DriveType::RearWheel, 270, 7600, {3.4f, 2.25f, 1.65f, 1.28f, 1.02f, 0.86f}, 3.9f, 215);
    Size(s, {1.74f, 0.95f, 4.05f}, 2.45f, 1.5f, 0.31f, 0.4f);
    s.body = {0.5f, 1.75f, 0.45f, -0.25f, 0.84f, 1, false, false, false};
    s.steering = Steering::high;
    s.cameraDistance = 6.0f;
    s.cameraHeight = 1.8f;
    s.hornPitch = 480.0f;
    s.zeroToHundred = 5.5f;
    return s;
}

// A turbo tuner saloon with a big wing and a whining straight-cut box.
CarModel Ronin() {
    CarModel s =
        Car("Ronin", 1290, DriveType::RearWheel, 360, 7200, {3.3f, 2.15f, 1.55f, 1.2f, 0.97f, 0.82f}, 3.7f, 240);
    Size(s, {1.8f, 1.05f, 4.45f}, 2.65f, 1.56f, 0.33f, 0.43f);
    s.blueprint.useTurbo = true;
    s.body = {0.55f, 2.1f, 0.5f, -0.3f, 0.86f, 2, false, false, false};
    s.straightCutGearbox = true;
    s.ownTurboSound = true;
    s.steering = Steering::Medium;
    s.zeroToHundred = 5.4f;
    return s;
}

// A heavy muscle car: a long bonnet, a big engine and a lazy, wide slide.
CarModel Bison() {
    CarModel s = Car("Bison", 1720, DriveType::RearWheel, 590, 6200, {2.9f, 1.95f, 1.38f, 1.02f, 0.8f}, 3.4f, 245);
    Size(s, {1.92f, 1.05f, 4.8f}, 2.85f, 1.62f, 0.35f, 0.48f);
    s.blueprint.springFrequency = 1.35f;
    s.blueprint.brakeTorque = 3400.0f;
    s.blueprint.handbrakeTorque = 6500.0f;
    s.body = {0.62f, 1.9f, 0.48f, -0.55f, 0.84f, 1, true, false, false};
    s.overrideBehaviour = true;
    s.cameraDistance = 7.2f;
    s.cameraHeight = 2.1f;
    s.hornPitch = 330.0f;
    s.zeroToHundred = 5.3f;
    return s;
}

// A low all-wheel-drive sports car that grips and goes.
CarModel Mako() {
    CarModel s = Car("Mako", 1420, DriveType::AllWheel, 440, 7400, {3.3f, 2.1f, 1.55f, 1.2f, 0.98f, 0.82f}, 3.8f, 255);
    Size(s, {1.86f, 0.95f, 4.35f}, 2.6f, 1.6f, 0.33f, 0.41f);
    s.blueprint.useTurbo = true;
    s.body = {0.5f, 1.9f, 0.42f, -0.15f, 0.82f, 1, false, false, true};
    s.steering = Steering::Medium;
    s.zeroToHundred = 3.3f;
    return s;
}

// An off-road truck on tall springs and big tyres, at home on the dirt.
CarModel Dune() {
    CarModel s = Car("Dune", 1650, DriveType::AllWheel, 440, 6000, {3.6f, 2.3f, 1.6f, 1.2f, 0.95f}, 4.1f, 175);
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
    s.zeroToHundred = 4.8f;
    return s;
}

// A wide mid-engined supercar that runs well past 250 km/h.
CarModel Vortex() {
    CarModel s =
        Car("Vortex", 1480, DriveType::RearWheel, 720, 8200, {3.1f, 2.1f, 1.6f, 1.3f, 1.08f, 0.92f, 0.8f}, 3.45f, 325);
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
    s.zeroToHundred = 4.8f;
    return s;
}

// A nimble front-wheel-drive hatchback.
CarModel Nimbus() {
    CarModel s = Car("Nimbus", 1050, DriveType::FrontWheel, 220, 6900, {3.5f, 2.1f, 1.45f, 1.12f, 0.9f}, 4.0f, 195);
    Size(s, {1.72f, 1.15f, 3.9f}, 2.5f, 1.48f, 0.3f, 0.46f);
    s.blueprint.centerOfMassForward = 0.25f;
    s.body = {0.58f, 1.9f, 0.58f, -0.45f, 0.9f, 1, false, false, false};
    s.steering = Steering::Medium;
    s.cameraDistance = 5.8f;
    s.cameraHeight = 1.9f;
    s.hornPitch = 560.0f;
    s.zeroToHundred = 6.1f;
    return s;
}

// A grand tourer: long, planted and quick.
CarModel Falcon() {
    CarModel s =
        Car("Falcon", 1560, DriveType::RearWheel, 540, 7000, {3.2f, 2.1f, 1.5f, 1.18f, 0.96f, 0.8f}, 3.5f, 275);
    Size(s, {1.9f, 1.0f, 4.7f}, 2.78f, 1.6f, 0.34f, 0.43f);
    s.blueprint.useTurbo = true;
    s.blueprint.brakeTorque = 3200.0f;
    s.body = {0.52f, 2.2f, 0.46f, -0.35f, 0.84f, 1, false, false, false};
    s.cameraDistance = 7.0f;
    s.zeroToHundred = 5.3f;
    return s;
}

}  // namespace

std::vector<CarModel> Models() { return {Kestrel(), Ronin(), Bison(), Mako(), Dune(), Vortex(), Nimbus(), Falcon()}; }

CarModel ModelFor(const std::string& name) {
    std::vector<CarModel> models = Models();
    for (CarModel& m : models) {
        if (m.name == name) return m;
    }
    CarModel m = models.front();
    m.name = name;
    m.blueprint.name = name;
    return m;
}

namespace {

CarPaint PaintOf(Engine& e, const CarModel& model) {
    CarPaint p;
    auto data = Resources::Of(e).LoadData<GameData>(GameData::kResourcePath);
    if (!data) return p;
    for (const CarClass& c : data->CarList) {
        if (c.CarName != model.name) continue;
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

void AddSounds(Engine& e, GameObject* root, const CarModel& model) {
    constexpr float kOwnBlowoutVolume = 0.5f;
    const VehicleSettings& settings = VehicleSettings::Of(e);
    auto* horn = root->AddComponent<CarHupe>();
    horn->HupeClip = VehicleSoundBank::Horn(model.hornPitch);
    if (model.straightCutGearbox) {
        auto* box = root->AddComponent<StraightCutGearbox>();
        box->useStraightCutGearboxSound = true;
        box->straightCutGearboxClip = VehicleSoundBank::GearWhine();
    }
    if (model.ownTurboSound) {
        auto* turbo = root->AddComponent<OverrideCarTurboSound>();
        turbo->turboClip = settings.turboClip;
        turbo->blowoutClip = settings.blowoutClips;
        turbo->TurboVolume = kOwnBlowoutVolume;
    }
    root->AddComponent<OverrideCarFlameSound>()->exhaustFlameClips = settings.exhaustFlameClips;
}

void AddGameComponents(GameObject* root, const CarModel& model) {
    root->AddComponent<CarNameHolder>()->CarName = model.name;
    auto* setup = root->AddComponent<SetupBehaviour>();
    setup->IsOfforad = model.offRoad;
    setup->overrideBehaviour = model.overrideBehaviour;
    setup->steeringType = model.steering;
    auto* camera = root->AddComponent<CarCameraValue>();
    camera->Distance = model.cameraDistance;
    camera->Height = model.cameraHeight;
}

Vector3 DefaultSeat(const CarBlueprint& b) { return {-0.3f * b.bodySize.x, b.groundClearance + 0.35f, 0.0f}; }

// The car's authored model when it has one, else the body built from boxes.
void AddLook(Engine& e, const CarModel& model, GameObject* visual, const std::array<GameObject*, 4>& wheels,
             const CarPaint& paint, Vector3& seat) {
    if (CarModels::Dress(e, model.name, visual, wheels, paint, seat)) return;
    CarBodyBuilder::AddBody(e, visual, model.blueprint, model.body, paint);
    for (GameObject* wheel : wheels) CarBodyBuilder::AddWheel(e, wheel, model.blueprint, paint);
}

}  // namespace

GameObject* BuildCar(Engine& engine, const CarModel& model, GameObject* parent) {
    constexpr float kTagHeight = 1.2f;
    Engine::BuildScope scope(engine);
    const CarPaint paint = PaintOf(engine, model);
    const CarBlueprint& b = model.blueprint;
    BuiltCar car = CarBuilder::Build(engine, b, parent);
    GameObject* root = car.root;
    AddGameComponents(root, model);
    AddSounds(engine, root, model);
    GameObject* visual = engine.CreateObject("Visual", root);
    Vector3 seat = DefaultSeat(b);
    AddLook(engine, model, visual, car.wheelModels, paint, seat);
    CarBodyBuilder::AddLamps(engine, root, b, model.body);
    CarBodyBuilder::AddEffects(engine, car, b, paint);
    engine.CreateObject(CarNameHolder::kWipersObjectName, visual);
    GameObject* tag = engine.CreateObject(kNameTagName, root);
    tag->transform().SetLocalPosition({0, b.bodySize.y + kTagHeight, 0});
    root->AddComponent<NetworkView>();
    root->AddComponent<CarNetworkSync>()->playerNickname = tag;
    root->AddComponent<StuntPointManager>();
    GameObject* seatObject = engine.CreateObject("Driver Seat", root);
    seatObject->transform().SetLocalPosition(seat);
    seatObject->AddComponent<CarDriverCharacter>()->SetEnabled(false);
    return root;
}

GameObject* BuildMenuCar(Engine& engine, const CarModel& model, GameObject* parent) {
    Engine::BuildScope scope(engine);
    const CarPaint paint = PaintOf(engine, model);
    const CarBlueprint& b = model.blueprint;
    GameObject* root = engine.CreateObject(model.name, parent);
    root->AddComponent<IsMenu>();
    root->AddComponent<CarNameHolder>()->CarName = model.name;
    GameObject* visual = engine.CreateObject("Visual", root);
    GameObject* wheels = engine.CreateObject("Wheel Models", root);
    std::array<GameObject*, 4> holders{};
    for (int i = 0; i < 4; ++i) {
        GameObject* w = engine.CreateObject(CarBuilder::kWheelNames[i], wheels);
        const bool front = i < 2, left = (i % 2) == 0;
        const float track = front ? b.frontTrack : b.rearTrack;
        w->transform().SetLocalPosition(
            {(left ? -0.5f : 0.5f) * track, b.wheelRadius, (front ? 0.5f : -0.5f) * b.wheelbase});
        holders[static_cast<size_t>(i)] = w;
    }
    Vector3 seat = DefaultSeat(b);
    AddLook(engine, model, visual, holders, paint, seat);
    engine.CreateObject(CarNameHolder::kWipersObjectName, visual);
    return root;
}

void Register(Engine& engine) {
    std::vector<std::string> names;
    if (auto data = Resources::Of(engine).LoadData<GameData>(GameData::kResourcePath)) {
        for (const CarClass& c : data->CarList) names.push_back(c.CarName);
    }
    if (names.empty()) {
        for (const CarModel& m : Models()) names.push_back(m.name);
    }
    Resources& resources = Resources::Of(engine);
    for (const std::string& name : names) {
        const CarModel model = ModelFor(name);
        resources.RegisterTemplate(kCarsFolder + name,
                                   [model](Engine& e, GameObject* parent) { return BuildCar(e, model, parent); });
        resources.RegisterTemplate(kMenuVehiclesFolder + name,
                                   [model](Engine& e, GameObject* parent) { return BuildMenuCar(e, model, parent); });
    }
}

}  // namespace smk::CarTemplates
