#pragma once
// The vehicle package's settings asset, one per engine (reached with VehicleSettings::Of): the
// on-screen controller (on or off, and its mode), the tilt sensitivity, the speed units, the
// handling presets and the one chosen, the shared ground-friction table, the respawn height, the
// near-miss clips, the road's asphalt material, the cars' layer and the default car sounds.
//
// The ground table is shared: changing an entry changes the grip of every car at its next step.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/physics/LayerMask.h"
#include "vehicle/BehaviourPreset.h"
#include "vehicle/GroundMaterialFrictions.h"

namespace smk {

class AudioClip;
class Engine;
class PhysicsMaterial;

class VehicleSettings {
public:
    enum class MobileController { TouchScreen = 0, Gyro = 1, SteeringWheel = 2, Joystick = 3 };
    enum class Units { KMH = 0, MPH = 1 };
    // Where the player's inputs come from: the keyboard and game controllers, or the on-screen
    // controls (which also turns the mobile controller on).
    enum class ControllerType { Keyboard = 0, Mobile = 1 };

    // Entries of the default ground table.
    static constexpr int kAsphaltEntry = 0;
    static constexpr int kOffRoadEntry = 1;
    static constexpr int kSecondRoadEntry = 2;
    // Handling presets by index.
    static constexpr int kStandardBehaviour = 0;
    static constexpr int kGripBehaviour = 1;
    static constexpr int kDriftBehaviour = 2;
    // The physics layer the cars' bodies live on, so their wheels' rays pass through them.
    static constexpr int kDefaultVehicleLayer = 9;
    static constexpr const char* kVehicleLayerName = "Vehicle";
    static constexpr const char* kAsphaltMaterialName = "Asphalt";
    static constexpr float kDefaultRespawnHeight = -20.0f;
    static constexpr float kDefaultGyroSensitivity = 2.5f;
    static constexpr float kMphPerKmh = 0.62f;

    VehicleSettings();

    // The engine's settings, made with the defaults on first use.
    static VehicleSettings& Of(Engine& engine);

    // ---- on-screen controller ----
    bool mobileControllerEnabled() const { return mobileControllerEnabled_; }
    MobileController mobileController() const { return mobileController_; }
    void SetMobileControllerEnabled(bool on);
    void SetMobileController(MobileController mode);
    // Modes 0..3; any other value changes nothing and returns false.
    bool SetMobileController(int mode);
    // Raised after the mode or the on/off switch changed.
    Event<> controllerChanged;
    ControllerType controllerType() const { return controllerType_; }
    // Types 0 and 1; any other value changes nothing and returns false.
    bool SetControllerType(int type);
    float gyroSensitivity = kDefaultGyroSensitivity;
    Units units = Units::KMH;
    bool useMPH() const { return units == Units::MPH; }

    // ---- handling presets ----
    std::vector<BehaviourPreset> behaviorTypes;
    int behaviorSelectedIndex() const { return behaviorSelectedIndex_; }
    // An index outside the list selects nothing and returns false.
    bool SetBehavior(int index);
    // The chosen preset (the standard one when the list is empty).
    const BehaviourPreset& selectedBehavior() const;
    // Raised after a preset was chosen; every car applies it.
    Event<> behaviorChanged;

    // ---- ground ----
    // The road's and the off-road ground's grip in each handling mode: the one place these values
    // are written down. Multipliers of the cars' own friction curves.
    struct GroundGrip {
        float forwardStiffness = 1.0f;
        float sidewaysStiffness = 1.0f;
        float slip = 0.25f;
        float damp = 1.0f;
    };
    // Entry 0 (the road) and entry 1 (off-road) for handling mode `behaviour` (grip or drift);
    // `offRoadCar` gives an off-road car its own grip on entry 1 in grip mode.
    static GroundGrip RoadGrip(int behaviour);
    static GroundGrip OffRoadGrip(int behaviour, bool offRoadCar);
    // Puts a handling mode's road and off-road grip into the shared table.
    void ApplyGroundGrip(int behaviour, bool offRoadCar);
    std::vector<GroundMaterialFrictions> groundMaterials;
    // Entry used for grounds whose material matches no entry (scenery without a material).
    int defaultGroundIndex = kAsphaltEntry;
    // The entry for a physics material (by its name); defaultGroundIndex when none matches.
    int GroundIndexOf(const PhysicsMaterial* material) const;
    // The entry at `index`, or the default entry when the index is outside the table.
    const GroundMaterialFrictions& Ground(int index) const;
    bool IsRoad(int index) const;
    // The road's material: collisions with it never damage a car.
    std::shared_ptr<PhysicsMaterial> asphaltMaterial;
    bool IsAsphalt(const PhysicsMaterial* material) const;

    // ---- headlights of the weather ----
    // Whether the weather asks every car for its low beams; cars take it when they start and on
    // every change.
    bool weatherHeadlights() const { return weatherHeadlights_; }
    void SetWeatherHeadlights(bool on);
    Event<> weatherHeadlightsChanged;

    // ---- scene values ----
    float respawnHeight = kDefaultRespawnHeight;
    std::vector<std::shared_ptr<AudioClip>> nearMissClips;
    int vehicleLayer = kDefaultVehicleLayer;
    LayerMask WheelGroundMask() const;

    // ---- default car sounds (a car's own overrides come first) ----
    std::shared_ptr<AudioClip> engineClip;
    std::shared_ptr<AudioClip> turboClip;
    std::vector<std::shared_ptr<AudioClip>> blowoutClips;
    std::vector<std::shared_ptr<AudioClip>> exhaustFlameClips;
    std::vector<std::shared_ptr<AudioClip>> crashClips;
    std::shared_ptr<AudioClip> skidClip;
    std::shared_ptr<AudioClip> repairClip;

private:
    static std::vector<GroundMaterialFrictions> DefaultGrounds();
    static std::vector<BehaviourPreset> DefaultPresets();

    bool mobileControllerEnabled_ = false;
    MobileController mobileController_ = MobileController::TouchScreen;
    ControllerType controllerType_ = ControllerType::Keyboard;
    bool weatherHeadlights_ = false;
    int behaviorSelectedIndex_ = kDriftBehaviour;
    GroundMaterialFrictions fallbackGround_;
};

}  // namespace smk
