/*
 * Builds the AI cars from catalogue models and registers them as templates for the traffic
 * spawner. BuildBase makes what both kinds share: wheels, drive, centre of mass, engine sound and
 * bodywork. BuildTrafficCar then adds a CarAI, while BuildPoliceCar adds a PoliceAI with its light
 * bar, siren and engine smoke. Register wraps both builders in callbacks, so a car is built when
 * its template is used and not at registration.
 */
#include "content/TrafficTemplates.h"

#include <algorithm>
#include <memory>

#include "ai/CarAI.h"
#include "ai/PoliceAI.h"
#include "ai/SirenLights.h"
#include "ai/SirenSound.h"
#include "ai/TrafficManager.h"
#include "ai/VehiclePhysics.h"
#include "content/CarModels.h"
#include "content/CarTemplates.h"
#include "content/TrafficLightBar.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/render/ParticleSystem.h"
#include "engine/resources/Resources.h"
#include "vehicle/CarBodyBuilder.h"
#include "vehicle/CarBuilder.h"
#include "vehicle/CarController.h"
#include "vehicle/VehicleSoundBank.h"
#include "vehicle/WheelCollider.h"

namespace smk::TrafficTemplates {

namespace {
constexpr const char* kVehicleTag = "AutonomousVehicle";
// Drive torque at the wheels, from the pull each car needs: this much acceleration (m/s²) at the
// half torque it drives with.
constexpr float kTrafficAcceleration = 2.5f;
// Higher than the traffic's, so a police car pulls away harder than the cars around it.
constexpr float kPoliceAcceleration = 4.5f;
// Rolling drag on each wheel's spin (N·m·s): a car without drive rolls to a halt within half a
// minute rather than coasting on for hundreds of metres.
constexpr float kWheelDamping = 4.f;
// Full lock (degrees) of the AI cars: tight enough that a car reaching a waypoint off its line
// turns inside the arrival radius instead of circling round it.
constexpr float kSteerAngle = 25.f;
constexpr float kEngineVolume = 0.35f;
constexpr float kEngineMinDistance = 4.f;
constexpr float kEngineMaxDistance = 60.f;
constexpr float kSirenVolume = 0.8f;
constexpr float kSirenMinDistance = 12.f;
constexpr float kSirenMaxDistance = 250.f;
constexpr Color kSmokeColour{0.25f, 0.25f, 0.25f, 0.8f};
constexpr float kSmokeRate = 30.f;
constexpr float kSmokeSize = 1.4f;
constexpr Color kTrafficRim{0.55f, 0.56f, 0.58f, 1.f};

// The source is fully positional and does not start by itself; whoever holds the returned pointer
// has to play it.
AudioSource* Loop(GameObject* root, std::shared_ptr<AudioClip> clip, float volume, float minD, float maxD) {
    auto* s = root->AddComponent<AudioSource>(std::move(clip));
    s->loop = true;
    s->playOnAwake = false;
    s->SetVolume(volume);
    s->SetSpatialBlend(1.f);
    s->SetMinDistance(minD);
    s->SetMaxDistance(maxD);
    return s;
}

// What BuildBase hands to the two builders: the drive for the AI to steer, and the visual and seat
// for the light bar to be placed by.
struct AiCar {
    GameObject* root = nullptr;
    VehiclePhysics* drive = nullptr;
    GameObject* visual = nullptr;
    Vector3 seat;
};

// The catalogue model's car, driven by a VehiclePhysics rather than the player's controller.
// `allWheels`: every wheel driven, whatever the model drives, so that a hard launch after the
// player does not spin the car round on its rear tyres.
AiCar BuildBase(Engine& e, const AiCarLook& look, const Color& rim, float acceleration, bool allWheels,
                GameObject* parent) {
    const CarTemplates::CarModel model = CarTemplates::ModelFor(look.model);
    const CarBlueprint& b = model.blueprint;
    BuiltCar car = CarBuilder::Build(e, b, parent);
    e.DestroyImmediate(car.controller);  // never woken: the wheels step themselves
    AiCar ai;
    ai.root = car.root;
    car.root->SetTag(kVehicleTag);
    auto* drive = car.root->AddComponent<VehiclePhysics>();
    ai.drive = drive;
    // The order matters: wheels 0 and 1 are the front pair, which steers, and 2 and 3 the rear.
    // Colliders and meshes are added together so that the same index means the same wheel in both
    // lists.
    for (int i = 0; i < 4; ++i) {
        drive->WheelColliders.emplace_back(car.wheels[static_cast<size_t>(i)]);
        drive->WheelMeshes.emplace_back(car.wheelModels[static_cast<size_t>(i)]);
        const bool front = i < 2;
        if (front) drive->SteeringWheels.emplace_back(car.wheels[static_cast<size_t>(i)]);
        // With allWheels false, a rear-drive model would get only wheels 2 and 3 here. Both
        // builders below pass true, so their cars drive all four.
        const bool driven = allWheels || b.drive == DriveType::AllWheel ||
                            (front ? b.drive == DriveType::FrontWheel : b.drive == DriveType::RearWheel);
        if (driven) drive->MotorWheels.emplace_back(car.wheels[static_cast<size_t>(i)]);
    }
    drive->MaximumSteerAngle = kSteerAngle;
    // The factor 2 makes half torque give the wanted pull. With 1500 kg, 2.5 m/s² and a 0.3 m
    // wheel this is 2250 N·m; half of it, 1125 N·m, over 0.3 m is 3750 N, which is 1500 × 2.5.
    drive->FullTorqueOverAllWheels = 2.f * b.mass * acceleration * b.wheelRadius;
    for (WheelCollider* w : car.wheels) w->wheelDampingRate = kWheelDamping;
    // The centre of mass is passed to the drive as a child object, placed in the car's frame from
    // the blueprint's height and forward offset.
    GameObject* com = e.CreateObject("COM", car.root);
    com->transform().SetLocalPosition({0.f, b.centerOfMassHeight, b.centerOfMassForward});
    drive->COM = com;
    drive->engineSound =
        Loop(car.root, VehicleSoundBank::EngineLoop(), kEngineVolume, kEngineMinDistance, kEngineMaxDistance);
    CarPaint paint;
    paint.body = look.body;
    paint.rim = rim;
    ai.visual = e.CreateObject("Visual", car.root);
    // A starting seat position 0.35 m above the floor clearance, on the car's centre line; it must
    // be set before Dress, which takes it as an argument.
    ai.seat = {0.f, b.groundClearance + 0.35f, 0.f};
    // When Dress returns false, the body and the wheels are both built from the blueprint instead,
    // so the car still has something to show.
    if (!CarModels::Dress(e, model.name, ai.visual, car.wheelModels, paint, ai.seat)) {
        CarBodyBuilder::AddBody(e, ai.visual, b, model.body, paint);
        for (GameObject* w : car.wheelModels) CarBodyBuilder::AddWheel(e, w, b, paint);
    }
    return ai;
}
}  // namespace

// A look's position in this list becomes its template number. Nimbus appears twice in different
// paint, giving six looks from five models. Adding or removing a look changes the count that
// Register returns, so nothing else here needs adjusting.
std::vector<AiCarLook> TrafficLooks() {
    return {{"Nimbus", {0.86f, 0.86f, 0.84f, 1.f}}, {"Falcon", {0.18f, 0.22f, 0.34f, 1.f}},
            {"Bison", {0.45f, 0.08f, 0.08f, 1.f}},  {"Nimbus", {0.72f, 0.66f, 0.5f, 1.f}},
            {"Dune", {0.2f, 0.3f, 0.22f, 1.f}},     {"Ronin", {0.6f, 0.62f, 0.64f, 1.f}}};
}

AiCarLook PoliceLook() { return {"Falcon", {0.95f, 0.95f, 0.95f, 1.f}}; }

GameObject* BuildTrafficCar(Engine& e, const AiCarLook& look, GameObject* parent) {
    Engine::BuildScope scope(e);
    AiCar car = BuildBase(e, look, kTrafficRim, kTrafficAcceleration, true, parent);
    // The AI acts on the car through this drive, the same component that BuildBase filled with
    // wheels and torque.
    car.root->AddComponent<CarAI>()->carController = car.drive;
    return car.root;
}

GameObject* BuildPoliceCar(Engine& e, const AiCarLook& look, GameObject* parent) {
    Engine::BuildScope scope(e);
    AiCar car = BuildBase(e, look, Color(0.08f, 0.08f, 0.09f, 1.f), kPoliceAcceleration, true, parent);
    auto* police = car.root->AddComponent<PoliceAI>();
    police->carController = car.drive;
    // Livery and light bar measure the painted body, so they have to come after BuildBase has
    // dressed the visual.
    TrafficLightBar::AddLivery(e, car.visual);
    police->sirenePivot = TrafficLightBar::AddLightBar(e, car.visual, car.seat);
    // Starts hidden, so a new police car shows only the dark lenses until the pivot is switched
    // on.
    police->sirenePivot->SetActive(false);
    police->policeSirenSource = Loop(car.root, SirenSound::Wail(), kSirenVolume, kSirenMinDistance, kSirenMaxDistance);
    police->engineSmokeSound =
        Loop(car.root, SirenSound::EngineHiss(), kEngineVolume, kEngineMinDistance, kEngineMaxDistance);
    // Looked up again because AiCar does not carry the blueprint, which is needed to place the
    // smoke. The smoke sits at the body's top, forward of its middle by 0.4 of its length: 1.8 m
    // on a 4.5 m body.
    const CarBlueprint b = CarTemplates::ModelFor(look.model).blueprint;
    police->engineSmoke = CarBodyBuilder::AddParticles(e, car.root, "Engine Smoke",
                                                       {0.f, b.groundClearance + b.bodySize.y, 0.4f * b.bodySize.z},
                                                       -80.f, kSmokeColour, kSmokeRate, kSmokeSize);
    return car.root;
}

std::pair<int, int> Register(Engine& engine) {
    Resources& resources = Resources::Of(engine);
    const std::vector<AiCarLook> looks = TrafficLooks();
    for (size_t k = 0; k < looks.size(); ++k) {
        // Copied, and captured by value below, because the callback is kept after this function's
        // list of looks is gone.
        const AiCarLook look = looks[k];
        resources.RegisterTemplate(TrafficManager::kTrafficTemplatePrefix + std::to_string(k),
                                   [look](Engine& e, GameObject* parent) { return BuildTrafficCar(e, look, parent); });
    }
    const AiCarLook police = PoliceLook();
    resources.RegisterTemplate(TrafficManager::kPoliceTemplatePrefix + std::string("0"),
                               [police](Engine& e, GameObject* parent) { return BuildPoliceCar(e, police, parent); });
    // The traffic count follows the list, here 6 for templates 0 to 5. The police count is the
    // single template registered above, so another one needs this number raised too.
    return {static_cast<int>(looks.size()), 1};
}

}  // namespace smk::TrafficTemplates
