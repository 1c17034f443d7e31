#include "vehicle/VehicleSettings.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsMaterial.h"
#include "vehicle/VehicleSoundBank.h"

namespace smk {

namespace {
constexpr float kAsphaltFriction = 1.0f;
}  // namespace

VehicleSettings::VehicleSettings()
    : behaviorTypes(DefaultPresets()),
      groundMaterials(DefaultGrounds()),
      asphaltMaterial(std::make_shared<PhysicsMaterial>(kAsphaltMaterialName, kAsphaltFriction, kAsphaltFriction)) {
    fallbackGround_.name = "Default";
    engineClip = VehicleSoundBank::EngineLoop();
    turboClip = VehicleSoundBank::TurboWhistle();
    blowoutClips = VehicleSoundBank::BlowOffs();
    exhaustFlameClips = VehicleSoundBank::ExhaustPops();
    crashClips = VehicleSoundBank::Crashes();
    skidClip = VehicleSoundBank::TyreSqueal();
    repairClip = VehicleSoundBank::RepairChime();
    nearMissClips = VehicleSoundBank::NearMissWhooshes();
}

VehicleSettings& VehicleSettings::Of(Engine& engine) {
    if (auto* s = engine.services().Get<VehicleSettings>()) return *s;
    engine.services().Set<VehicleSettings>(std::make_shared<VehicleSettings>());
    return *engine.services().Get<VehicleSettings>();
}

void VehicleSettings::SetMobileControllerEnabled(bool on) {
    if (mobileControllerEnabled_ == on) return;
    mobileControllerEnabled_ = on;
    controllerChanged.Invoke();
}

void VehicleSettings::SetMobileController(MobileController mode) {
    if (mobileController_ == mode) return;
    mobileController_ = mode;
    controllerChanged.Invoke();
}

bool VehicleSettings::SetMobileController(int mode) {
    if (mode < static_cast<int>(MobileController::TouchScreen) || mode > static_cast<int>(MobileController::Joystick)) {
        return false;
    }
    SetMobileController(static_cast<MobileController>(mode));
    return true;
}

bool VehicleSettings::SetControllerType(int type) {
    if (type != static_cast<int>(ControllerType::Keyboard) && type != static_cast<int>(ControllerType::Mobile))
        return false;
    controllerType_ = static_cast<ControllerType>(type);
    SetMobileControllerEnabled(controllerType_ == ControllerType::Mobile);
    return true;
}

void VehicleSettings::SetWeatherHeadlights(bool on) {
    weatherHeadlights_ = on;
    weatherHeadlightsChanged.Invoke();
}

bool VehicleSettings::SetBehavior(int index) {
    if (index < 0 || index >= static_cast<int>(behaviorTypes.size())) return false;
    behaviorSelectedIndex_ = index;
    behaviorChanged.Invoke();
    return true;
}

const BehaviourPreset& VehicleSettings::selectedBehavior() const {
    static const BehaviourPreset kStandard{};
    if (behaviorTypes.empty()) return kStandard;
    const int i = std::clamp(behaviorSelectedIndex_, 0, static_cast<int>(behaviorTypes.size()) - 1);
    return behaviorTypes[static_cast<size_t>(i)];
}

int VehicleSettings::GroundIndexOf(const PhysicsMaterial* material) const {
    if (!material) return defaultGroundIndex;
    for (size_t i = 0; i < groundMaterials.size(); ++i) {
        const auto& names = groundMaterials[i].physicsMaterialNames;
        if (std::find(names.begin(), names.end(), material->name()) != names.end()) return static_cast<int>(i);
    }
    return defaultGroundIndex;
}

const GroundMaterialFrictions& VehicleSettings::Ground(int index) const {
    if (index >= 0 && index < static_cast<int>(groundMaterials.size()))
        return groundMaterials[static_cast<size_t>(index)];
    if (defaultGroundIndex >= 0 && defaultGroundIndex < static_cast<int>(groundMaterials.size())) {
        return groundMaterials[static_cast<size_t>(defaultGroundIndex)];
    }
    return fallbackGround_;
}

bool VehicleSettings::IsRoad(int index) const {
    return index >= 0 && index < static_cast<int>(groundMaterials.size()) &&
           groundMaterials[static_cast<size_t>(index)].isRoad;
}

bool VehicleSettings::IsAsphalt(const PhysicsMaterial* material) const {
    return material && asphaltMaterial && material->name() == asphaltMaterial->name();
}

LayerMask VehicleSettings::WheelGroundMask() const {
    return PhysicsLayers::kDefaultRaycastLayers & ~LayerMask::FromLayer(vehicleLayer);
}

VehicleSettings::GroundGrip VehicleSettings::RoadGrip(int behaviour) {
    GroundGrip g;
    const bool grip = behaviour == kGripBehaviour;
    g.forwardStiffness = 3.0f;
    g.sidewaysStiffness = grip ? 2.0f : 0.5f;
    g.slip = grip ? 0.4f : 0.3f;
    g.damp = 0.8f;
    return g;
}

VehicleSettings::GroundGrip VehicleSettings::OffRoadGrip(int behaviour, bool offRoadCar) {
    GroundGrip g;
    const bool ownGrip = behaviour == kGripBehaviour && offRoadCar;
    g.forwardStiffness = ownGrip ? 2.5f : 0.8f;
    g.sidewaysStiffness = ownGrip ? 1.5f : 0.4f;
    g.slip = 0.01f;
    g.damp = 1.0f;
    return g;
}

namespace {
void Put(GroundMaterialFrictions& entry, const VehicleSettings::GroundGrip& g) {
    entry.forwardStiffness = g.forwardStiffness;
    entry.sidewaysStiffness = g.sidewaysStiffness;
    entry.slip = g.slip;
    entry.damp = g.damp;
}
}  // namespace

void VehicleSettings::ApplyGroundGrip(int behaviour, bool offRoadCar) {
    if (groundMaterials.size() > static_cast<size_t>(kAsphaltEntry)) Put(groundMaterials[kAsphaltEntry], RoadGrip(behaviour));
    if (groundMaterials.size() > static_cast<size_t>(kOffRoadEntry)) {
        Put(groundMaterials[kOffRoadEntry], OffRoadGrip(behaviour, offRoadCar));
    }
}

std::vector<GroundMaterialFrictions> VehicleSettings::DefaultGrounds() {
    // Before any car's setup has chosen a mode, the table holds grip mode's values.
    std::vector<GroundMaterialFrictions> g(3);
    g[kAsphaltEntry] = {"Asphalt", {kAsphaltMaterialName}, 0, 0, 0, 0, true, Color(0.85f, 0.85f, 0.85f, 1)};
    g[kOffRoadEntry] = {"Dirt", {"Dirt", "Grass"}, 0, 0, 0, 0, false, Color(0.55f, 0.45f, 0.3f, 1)};
    g[kSecondRoadEntry] = {"Concrete", {"Concrete"}, 2.8f, 1.0f, 0.4f, 0.8f, true, Color(0.8f, 0.8f, 0.78f, 1)};
    Put(g[kAsphaltEntry], RoadGrip(kGripBehaviour));
    Put(g[kOffRoadEntry], OffRoadGrip(kGripBehaviour, false));
    return g;
}

std::vector<BehaviourPreset> VehicleSettings::DefaultPresets() {
    std::vector<BehaviourPreset> p(3);
    // Between the two: some help, some slide.
    BehaviourPreset& standard = p[kStandardBehaviour];
    standard.name = "Standard";
    standard.steerHelperLinearVelStrength = 0.15f;
    standard.steerHelperAngularVelStrength = 0.15f;
    standard.tractionHelperStrength = 0.15f;
    standard.counterSteering = true;
    standard.counterSteeringFactor = 0.5f;
    standard.frontSidewaysGrip = 1.4f;
    standard.rearSidewaysGrip = 1.2f;
    standard.angularDrag = 0.5f;
    standard.driftSpeedKeep = 0.1f;
    standard.handbrakeYawAssist = 1.5f;
    standard.handbrakePathFollow = 0.2f;
    // Grip: the helpers keep the car on its line, ESP catches a slide, TCS a spinning wheel.
    BehaviourPreset& grip = p[kGripBehaviour];
    grip.name = "Grip";
    grip.steerHelperLinearVelStrength = 0.3f;
    grip.steerHelperAngularVelStrength = 0.25f;
    grip.tractionHelperStrength = 0.1f;
    grip.ESP = true;
    // The road's grip-mode side stiffness is high: a little off it keeps grip mode at about 1 g.
    grip.frontSidewaysGrip = 0.84f;
    grip.rearSidewaysGrip = 1.0f;
    grip.angularDrag = 0.1f;
    // Drift: the front grips more than the rear, the handbrake swings the tail out, the front
    // wheels follow the slide by themselves and the throttle keeps the speed through it.
    BehaviourPreset& drift = p[kDriftBehaviour];
    drift.name = "Drift";
    drift.driftMode = true;
    drift.steerHelperLinearVelStrength = 0.05f;
    drift.steerHelperAngularVelStrength = 0.15f;
    drift.tractionHelperStrength = 0.2f;
    drift.tcsMaxSpeed = 150.0f;
    drift.tcsSlideAngle = 8.0f;
    drift.counterSteering = true;
    // Hands off, the front wheels turn into the slide by more than its angle and catch it; while
    // the driver holds the slide with the wheel they turn by about half its angle, the rest of
    // the counter-steer is the driver's, so the slide is held and not straightened.
    drift.counterSteeringFactor = 1.2f;
    drift.heldSlideCounterSteerShare = 0.4f;
    drift.angularHelperInSlide = false;
    drift.slideFrontDriveScale = 0.25f;
    // The road's side stiffness is low in drift mode; these bring the front back to about a grip
    // tyre's level and leave the rear a fifth below it.
    drift.frontSidewaysGrip = 3.8f;
    drift.rearSidewaysGrip = 2.6f;
    drift.angularDrag = 1.6f;
    drift.driftSpeedKeep = 0.3f;
    drift.handbrakeYawAssist = 5.0f;
    drift.handbrakePathFollow = 0.34f;
    drift.handbrakeExitAlign = 5.0f;
    drift.driftPathFollow = 0.3f;
    return p;
}

}  // namespace smk
