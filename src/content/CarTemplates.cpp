/*
 * Holds the eight stock cars as plain data and turns such data into game objects. Register pairs
 * each catalogue name with a tuned CarModel and registers two templates for it, one calling
 * BuildCar and one calling BuildMenuCar; it builds no car itself. Both builders take their paint
 * from GameData, dress the car through AddLook and only then call AddWear, which needs the
 * renderers to be there. BuildCar adds the driving, sound, network and stunt components around
 * that, while the menu car is just a look on standing wheels.
 */
#include "content/CarTemplates.h"

#include <memory>

#include "appearance/CarDamageAndContact.h"
#include "appearance/SetMaterialsCubemap.h"
#include "appearance/VehicleDirtManager.h"
#include "content/CarLiveryParts.h"
#include "content/CarModels.h"
#include "content/CarTuning.h"
#include "content/CarTyreSmoke.h"
#include "content/NameTagContent.h"

#include "core/CarCameraValue.h"
#include "core/CarHupe.h"
#include "core/CarNameHolder.h"
#include "core/IsMenu.h"
#include "core/OverrideCarFlameSound.h"
#include "core/OverrideCarTurboSound.h"
#include "core/StraightCutGearbox.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/net/rooms/NetworkView.h"
#include "engine/resources/Resources.h"
#include "menu/GameData.h"
#include "stunts/NearMissManager.h"
#include "stunts/OutOfMapRespawn.h"
#include "engine/physics/BoxCollider.h"
#include "stunts/FractureObject.h"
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

// A catalogue car's start: its name on the model and the blueprint; everything else is set by
// name in each car's own function below.
CarModel Named(const std::string& name) {
    CarModel s;
    s.name = name;
    // The name is kept in two places, and ModelIn has to change both together. Whatever a car's
    // function leaves unset keeps the default from CarModel or CarBlueprint.
    s.blueprint.name = name;
    return s;
}

// The automatic gearbox shifts up near the top of the revs and down near the bottom.
void ShiftPoints(CarBlueprint& b) {
    // Reads maxEngineRPM, so a car must set that first. For Kestrel, 7600 gives an upshift at 6992
    // and a downshift at 3192. Going from first to second drops the revs to 6992 * 2.25 / 3.4 =
    // 4627, well above the downshift point, so the box does not hunt between gears. A new ratio
    // less than about 0.46 of the one before it would break this.
    b.drivetrain.gearShiftUpRPM = 0.92f * b.drivetrain.maxEngineRPM;
    b.drivetrain.gearShiftDownRPM = 0.42f * b.drivetrain.maxEngineRPM;
}

// A light coupé that throws its tail out at a touch: the drifter's first car.
CarModel Kestrel() {
    CarModel s = Named("Kestrel");
    CarBlueprint& b = s.blueprint;
    b.drift.rearGrip = 0.92f;
    b.mass = 1080.0f;
    b.drive = DriveType::RearWheel;
    b.drivetrain.maxEngineTorque = 270.0f;
    b.drivetrain.maxEngineRPM = 7600.0f;
    // Top gear turns the wheels at 7600 / (0.86 * 3.9) = 2266 rpm, which on a 0.31 m wheel is
    // about 265 km/h. The gearing therefore leaves room above the maxspeed of 215.
    b.drivetrain.gearRatios = {3.4f, 2.25f, 1.65f, 1.28f, 1.02f, 0.86f};
    b.drivetrain.finalRatio = 3.9f;
    b.maxspeed = 215.0f;
    ShiftPoints(b);
    b.differential = CarBlueprint::Differential::LimitedSlip;
    b.bodySize = {1.74f, 0.95f, 4.05f};
    b.wheelbase = 2.45f;
    b.frontTrack = 1.5f;
    b.rearTrack = 1.5f;
    b.wheelRadius = 0.31f;
    b.centerOfMassHeight = 0.4f;
    // These values are matched by position, so they must stay in the order of the type's members;
    // the same holds for every car below.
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
    CarModel s = Named("Ronin");
    CarBlueprint& b = s.blueprint;
    b.mass = 1290.0f;
    b.drive = DriveType::RearWheel;
    b.drivetrain.maxEngineTorque = 360.0f;
    b.drivetrain.maxEngineRPM = 7200.0f;
    b.drivetrain.gearRatios = {3.3f, 2.15f, 1.55f, 1.2f, 0.97f, 0.82f};
    b.drivetrain.finalRatio = 3.7f;
    b.maxspeed = 240.0f;
    ShiftPoints(b);
    b.differential = CarBlueprint::Differential::LimitedSlip;
    b.bodySize = {1.8f, 1.05f, 4.45f};
    b.wheelbase = 2.65f;
    b.frontTrack = 1.56f;
    b.rearTrack = 1.56f;
    b.wheelRadius = 0.33f;
    b.centerOfMassHeight = 0.43f;
    b.useTurbo = true;
    s.body = {0.55f, 2.1f, 0.5f, -0.3f, 0.86f, 2, false, false, false};
    // Makes AddSounds put a gear whine on the car.
    s.straightCutGearbox = true;
    // useTurbo alone does not do this: Mako and Falcon have a turbo too, but only this flag makes
    // AddSounds add the separate turbo sound component.
    s.ownTurboSound = true;
    s.steering = Steering::Medium;
    s.zeroToHundred = 5.4f;
    return s;
}

// A heavy muscle car: a long bonnet, a big engine and a lazy, wide slide.
CarModel Bison() {
    CarModel s = Named("Bison");
    CarBlueprint& b = s.blueprint;
    b.mass = 1720.0f;
    b.absSlipShare = 0.786f;
    b.drive = DriveType::RearWheel;
    b.drivetrain.maxEngineTorque = 590.0f;
    b.drivetrain.maxEngineRPM = 6200.0f;
    b.drivetrain.gearRatios = {2.9f, 1.95f, 1.38f, 1.02f, 0.8f};
    b.drivetrain.finalRatio = 3.4f;
    b.maxspeed = 245.0f;
    ShiftPoints(b);
    b.differential = CarBlueprint::Differential::LimitedSlip;
    // The other limited-slip cars here keep the blueprint's default lock torque.
    b.lsdLockTorque = 90.0f;
    b.bodySize = {1.92f, 1.05f, 4.8f};
    b.wheelbase = 2.85f;
    b.frontTrack = 1.62f;
    b.rearTrack = 1.62f;
    b.wheelRadius = 0.35f;
    b.centerOfMassHeight = 0.48f;
    b.springFrequency = 1.35f;
    b.brakeTorque = 3400.0f;
    b.handbrakeTorque = 6500.0f;
    s.body = {0.62f, 1.9f, 0.48f, -0.55f, 0.84f, 1, true, false, false};
    // Passed on unchanged to SetupBehaviour by AddGameComponents, as are the steering type and the
    // off-road flag.
    s.overrideBehaviour = true;
    s.cameraDistance = 7.2f;
    s.cameraHeight = 2.1f;
    s.hornPitch = 330.0f;
    s.zeroToHundred = 5.3f;
    return s;
}

// A low all-wheel-drive sports car that grips and goes.
CarModel Mako() {
    CarModel s = Named("Mako");
    CarBlueprint& b = s.blueprint;
    b.mass = 1420.0f;
    b.absSlipShare = 0.869f;
    b.drive = DriveType::AllWheel;
    b.drivetrain.maxEngineTorque = 440.0f;
    b.drivetrain.maxEngineRPM = 7400.0f;
    b.drivetrain.gearRatios = {3.3f, 2.1f, 1.55f, 1.2f, 0.98f, 0.82f};
    b.drivetrain.finalRatio = 3.8f;
    b.maxspeed = 255.0f;
    ShiftPoints(b);
    // No differential is chosen for this car, so the blueprint's default applies, as it does for
    // Dune, Nimbus and Falcon.
    b.bodySize = {1.86f, 0.95f, 4.35f};
    b.wheelbase = 2.6f;
    b.frontTrack = 1.6f;
    b.rearTrack = 1.6f;
    b.wheelRadius = 0.33f;
    b.centerOfMassHeight = 0.41f;
    b.useTurbo = true;
    s.body = {0.5f, 1.9f, 0.42f, -0.15f, 0.82f, 1, false, false, true};
    s.steering = Steering::Medium;
    s.zeroToHundred = 3.3f;
    return s;
}

// An off-road truck on tall springs and big tyres, at home on the dirt.
CarModel Dune() {
    CarModel s = Named("Dune");
    CarBlueprint& b = s.blueprint;
    b.drift.rearGrip = 0.95f;
    b.mass = 1650.0f;
    b.absSlipShare = 0.834f;
    b.drive = DriveType::AllWheel;
    b.drivetrain.maxEngineTorque = 440.0f;
    b.drivetrain.maxEngineRPM = 6000.0f;
    b.drivetrain.gearRatios = {3.6f, 2.3f, 1.6f, 1.2f, 0.95f};
    b.drivetrain.finalRatio = 4.1f;
    b.maxspeed = 175.0f;
    ShiftPoints(b);
    // An even split of the drive between front and rear.
    b.frontDriveShare = 0.5f;
    b.bodySize = {1.95f, 1.35f, 4.5f};
    b.wheelbase = 2.75f;
    b.frontTrack = 1.7f;
    b.rearTrack = 1.7f;
    b.wheelRadius = 0.41f;
    b.centerOfMassHeight = 0.62f;
    // This height also feeds other code in this file: the default seat and the fracture trigger
    // are both measured up from it.
    b.groundClearance = 0.34f;
    b.suspensionDistance = 0.34f;
    b.springFrequency = 1.25f;
    b.dampingRatio = 0.5f;
    b.dragCoefficient = 0.48f;
    b.brakeTorque = 3800.0f;
    b.downforce = 0.2f;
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
    CarModel s = Named("Vortex");
    CarBlueprint& b = s.blueprint;
    b.mass = 1480.0f;
    b.absSlipShare = 0.797f;
    b.drive = DriveType::RearWheel;
    b.drivetrain.maxEngineTorque = 720.0f;
    b.drivetrain.maxEngineRPM = 8200.0f;
    b.drivetrain.gearRatios = {3.1f, 2.1f, 1.6f, 1.3f, 1.08f, 0.92f, 0.8f};
    b.drivetrain.finalRatio = 3.45f;
    b.maxspeed = 325.0f;
    ShiftPoints(b);
    b.differential = CarBlueprint::Differential::LimitedSlip;
    b.bodySize = {1.98f, 0.88f, 4.5f};
    b.wheelbase = 2.7f;
    b.frontTrack = 1.68f;
    b.rearTrack = 1.68f;
    b.wheelRadius = 0.34f;
    b.centerOfMassHeight = 0.38f;
    // Negative moves the centre of mass back, towards the engine and the driven wheels; Nimbus
    // uses a positive value to load its driven front wheels.
    b.centerOfMassForward = -0.15f;
    b.dragCoefficient = 0.3f;
    b.downforce = 0.9f;
    b.brakeTorque = 3400.0f;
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
    CarModel s = Named("Nimbus");
    CarBlueprint& b = s.blueprint;
    // Front grip is set far above rear grip, the reverse of what a front-wheel-drive car would do
    // by itself, so that the tail can still step out.
    b.drift.frontGrip = 1.35f;
    b.drift.rearGrip = 0.7f;
    b.mass = 1050.0f;
    b.absSlipShare = 0.93f;
    b.drive = DriveType::FrontWheel;
    b.drivetrain.maxEngineTorque = 220.0f;
    b.drivetrain.maxEngineRPM = 6900.0f;
    b.drivetrain.gearRatios = {3.5f, 2.1f, 1.45f, 1.12f, 0.9f};
    b.drivetrain.finalRatio = 4.0f;
    b.maxspeed = 195.0f;
    ShiftPoints(b);
    b.bodySize = {1.72f, 1.15f, 3.9f};
    b.wheelbase = 2.5f;
    b.frontTrack = 1.48f;
    b.rearTrack = 1.48f;
    b.wheelRadius = 0.3f;
    b.centerOfMassHeight = 0.46f;
    b.centerOfMassForward = 0.25f;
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
    CarModel s = Named("Falcon");
    CarBlueprint& b = s.blueprint;
    b.mass = 1560.0f;
    b.absSlipShare = 0.811f;
    b.drive = DriveType::RearWheel;
    b.drivetrain.maxEngineTorque = 540.0f;
    b.drivetrain.maxEngineRPM = 7000.0f;
    b.drivetrain.gearRatios = {3.2f, 2.1f, 1.5f, 1.18f, 0.96f, 0.8f};
    b.drivetrain.finalRatio = 3.5f;
    b.maxspeed = 275.0f;
    ShiftPoints(b);
    b.bodySize = {1.9f, 1.0f, 4.7f};
    b.wheelbase = 2.78f;
    b.frontTrack = 1.6f;
    b.rearTrack = 1.6f;
    b.wheelRadius = 0.34f;
    b.centerOfMassHeight = 0.43f;
    b.useTurbo = true;
    b.brakeTorque = 3200.0f;
    s.body = {0.52f, 2.2f, 0.46f, -0.35f, 0.84f, 1, false, false, false};
    s.cameraDistance = 7.0f;
    s.zeroToHundred = 5.3f;
    return s;
}

}  // namespace

// Builds a fresh list at each call. The order matters at the front: ModelIn falls back to the
// first entry, which is Kestrel here.
std::vector<CarModel> Models() { return {Kestrel(), Ronin(), Bison(), Mako(), Dune(), Vortex(), Nimbus(), Falcon()}; }

// Searches the stock values only. The tuned ones are loaded in Register, so the two can differ for
// the same name.
CarModel ModelFor(const std::string& name) { return ModelIn(Models(), name); }

// Returns the first entry with that name. For an unknown name it returns a copy of the first model
// under the requested name, so a catalogue car without data of its own still drives, with that
// first model's figures. `models` must not be empty, because front() on an empty vector is
// undefined.
CarModel ModelIn(const std::vector<CarModel>& models, const std::string& name) {
    for (const CarModel& m : models) {
        if (m.name == name) return m;
    }
    CarModel m = models.front();
    m.name = name;
    m.blueprint.name = name;
    return m;
}

namespace {

// Looks up the car's stock colours in GameData by name and stops at the first match. With no data
// or no matching car, the defaults of CarPaint are returned, so a caller always has a usable
// paint.
CarPaint PaintOf(Engine& e, const CarModel& model) {
    CarPaint p;
    auto data = Resources::Of(e).LoadData<GameData>(GameData::kResourcePath);
    if (!data) return p;
    for (const CarClass& c : data->CarList) {
        if (c.CarName != model.name) continue;
        p.body = c.StockCarColor.carBodyColor;
        // The body is forced opaque, whatever alpha the stored colour has.
        p.body.a = 1.0f;
        p.glass = c.StockCarColor.glassColor;
        p.rim = c.StockCarColor.rimColor;
        // The exhaust flame takes its colour from the car's nosColor.
        p.flame = c.StockCarColor.nosColor;
        p.smoke = c.StockCarColor.smokeColor;
        break;
    }
    return p;
}

// Every drive car gets a horn at its own pitch and the exhaust flame sound. The gear whine and the
// separate turbo sound are added only when the model asks for them, so other code must allow for
// those components being absent.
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

// Copies the model's handling and camera values onto components of the drive car. The menu car
// does not come through here and adds its own CarNameHolder.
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

// A seat left of the centre line and 0.35 above the car's floor height. For Dune this gives x =
// -0.3 * 1.95 = -0.585 and y = 0.34 + 0.35 = 0.69. It stands unless the authored model names its
// own seat point.
Vector3 DefaultSeat(const CarBlueprint& b) { return {-0.3f * b.bodySize.x, b.groundClearance + 0.35f, 0.0f}; }

// The car's authored model when it has one, else the body built from boxes.
void AddLook(Engine& e, const CarModel& model, GameObject* visual, const std::array<GameObject*, 4>& wheels,
             const CarPaint& paint, Vector3& seat) {
    // A false result means that nothing was added, so the box body can be built under the same
    // objects without doubling any parts.
    if (CarModels::Dress(e, model.name, visual, wheels, paint, seat)) return;
    CarBodyBuilder::AddBody(e, visual, model.blueprint, model.body, paint);
    for (GameObject* wheel : wheels) CarBodyBuilder::AddWheel(e, wheel, model.blueprint, paint);
}

// The paint's register of renderers and ground projectors, and the scratches and dirt it shows;
// the menu's display car loads its stored dirt at once (a drive car when its livery is on).
void AddWear(Engine& e, GameObject* root, const CarBlueprint& b, bool menuCar) {
    auto* paint = root->AddComponent<SetMaterialsCubemap>();
    paint->SetIsMenu(menuCar);
    // Gathers the renderers that exist at this moment, so the body and wheels must already be
    // built; parts added afterwards would miss this pass.
    paint->FindMeshrenders();
    CarLiveryParts::AddProjectors(e, root, b, *paint);
    paint->GetView();
    // Scratches and dirt are given the same paint component, so both work on one register of
    // renderers.
    root->AddComponent<CarDamageAndContact>()->materialManager = paint;
    auto* dirt = root->AddComponent<VehicleDirtManager>();
    dirt->materialManager = paint;
    dirt->SetIsMenu(menuCar);
}

// The trigger that smashes the map's props: the body's box with a margin all round, so a prop
// breaks (or falls loose) just before the body would strike it.
void AddFractureTrigger(Engine& e, GameObject* root, const CarBlueprint& b) {
    constexpr float kMargin = 0.5f, kAhead = 1.2f;
    GameObject* t = e.CreateObject("FractureTrigger", root);
    auto* box = t->AddComponent<BoxCollider>();
    // For Kestrel the box is 1.74 + 1 = 2.74 wide, 0.95 + 0.5 = 1.45 high and 4.05 + 2.4 = 6.45
    // long. The larger margin lies along the car, where props are met at speed.
    box->SetSize({b.bodySize.x + 2 * kMargin, b.bodySize.y + kMargin, b.bodySize.z + 2 * kAhead});
    // Raising the centre by half the margin puts all the added height on top, so the underside
    // stays at the ground clearance and does not reach down towards the road.
    box->SetCenter({0.0f, b.groundClearance + b.bodySize.y / 2 + kMargin / 2, 0.0f});
    // As a trigger the box only senses contact and does not push the car or the prop.
    box->SetTrigger(true);
    t->AddComponent<FractureObject>();
}

}  // namespace

// Builds the complete drive car under `parent` and returns its root. The order carries meaning:
// the chassis comes first because its root and wheel holders are needed by the rest, then the
// look, then the parts that hang on it, and the wear and livery last, when the renderers exist.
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
    // Set before AddLook, which overwrites it only when the authored model has a seat node.
    Vector3 seat = DefaultSeat(b);
    AddLook(engine, model, visual, car.wheelModels, paint, seat);
    CarBodyBuilder::AddLamps(engine, root, b, model.body);
    CarBodyBuilder::AddEffects(engine, car, b, paint);
    CarTyreSmoke::Add(car);
    // An empty object that is known by its name.
    engine.CreateObject(CarNameHolder::kWipersObjectName, visual);
    GameObject* tag = engine.CreateObject(kNameTagName, root);
    // The tag floats above the body: for Kestrel at 0.95 + 1.2 = 2.15.
    tag->transform().SetLocalPosition({0, b.bodySize.y + kTagHeight, 0});
    NameTagContent::Build(engine, tag);
    root->AddComponent<NetworkView>();
    root->AddComponent<CarNetworkSync>()->playerNickname = tag;
    root->AddComponent<StuntPointManager>();
    auto* nearMiss = root->AddComponent<NearMissManager>();
    auto* whoosh = root->AddComponent<AudioSource>();
    // The source stays silent until something plays it; it is handed to the near-miss component
    // just below.
    whoosh->playOnAwake = false;
    nearMiss->Source = whoosh;
    root->AddComponent<OutOfMapRespawn>();
    AddFractureTrigger(engine, root, b);
    GameObject* seatObject = engine.CreateObject("Driver Seat", root);
    seatObject->transform().SetLocalPosition(seat);
    // The driver component starts disabled, so the seat is empty until other code enables it.
    seatObject->AddComponent<CarDriverCharacter>()->SetEnabled(false);
    AddWear(engine, root, b, false);
    CarLiveryParts::AddLoader(root);
    return root;
}

// The car for display: the same paint, look and wear as the drive car, but without CarBuilder, so
// there is no controller to supply wheel holders and they are made here by hand.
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
        // Follows the order front left, front right, rear left, rear right: the first two are
        // front, and even numbers are left. Dress relies on the same order when it matches wheel
        // nodes to holders.
        const bool front = i < 2, left = (i % 2) == 0;
        const float track = front ? b.frontTrack : b.rearTrack;
        // Puts each wheel centre one radius above the ground. For Kestrel the front left is at
        // (-0.75, 0.31, 1.225) and the rear right at (0.75, 0.31, -1.225).
        w->transform().SetLocalPosition(
            {(left ? -0.5f : 0.5f) * track, b.wheelRadius, (front ? 0.5f : -0.5f) * b.wheelbase});
        holders[static_cast<size_t>(i)] = w;
    }
    Vector3 seat = DefaultSeat(b);
    AddLook(engine, model, visual, holders, paint, seat);
    engine.CreateObject(CarNameHolder::kWipersObjectName, visual);
    // True marks the paint and dirt as belonging to a menu car; as in BuildCar, this must follow
    // AddLook.
    AddWear(engine, root, b, true);
    return root;
}

// Registers a drive template and a menu template under each car's name. It has to run before
// anything asks for a car by those paths.
void Register(Engine& engine) {
    std::vector<std::string> names;
    if (auto data = Resources::Of(engine).LoadData<GameData>(GameData::kResourcePath)) {
        for (const CarClass& c : data->CarList) names.push_back(c.CarName);
    }
    // Without GameData, or with an empty list in it, the stock cars' own names are used, so there
    // are still cars to load.
    if (names.empty()) {
        for (const CarModel& m : Models()) names.push_back(m.name);
    }
    Resources& resources = Resources::Of(engine);
    // The tuning is read once here, so templates already registered keep these values even if the
    // tuning changes later.
    const std::vector<CarModel> tuned = CarTuning::Load(engine);
    for (const std::string& name : names) {
        const CarModel model = ModelIn(tuned, name);
        // The lambda keeps its own copy of the model, because the loop's variable is gone by the
        // time the template is called.
        resources.RegisterTemplate(kCarsFolder + name,
                                   [model](Engine& e, GameObject* parent) { return BuildCar(e, model, parent); });
        resources.RegisterTemplate(kMenuVehiclesFolder + name,
                                   [model](Engine& e, GameObject* parent) { return BuildMenuCar(e, model, parent); });
    }
}

}  // namespace smk::CarTemplates
