#pragma once
// The dashboard: every frame it reads the player's car (revs, speed, gear, nitro, heat, fuel,
// lights), turns the needles, shows the gauges the car has, tints the rev needle red near the
// limiter and fills the nitro bar in the car's own nitro colour. All widgets are optional.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace smk {

class CarController;
class GameObject;
class Image;
class VehicleSettings;

class DashboardInputs : public Component {
public:
    // The rev needle turns red this many rpm below the car's maximum, and stays red above.
    static constexpr float kRedZoneRpm = 2000.0f;
    static constexpr float kRpmPerDegree = 37.5f;
    static constexpr float kNosFillAlpha = 0.6f;
    static constexpr double kNosColourDelay = 0.3;

    VehicleSettings* settingsInstance = nullptr;
    Ref<GameObject> RPMNeedle;
    Ref<GameObject> KMHNeedle;
    Ref<GameObject> turboGauge;
    Ref<GameObject> turboNeedle;
    Ref<GameObject> NOSGauge;
    Ref<GameObject> NoSNeedle;
    Ref<Image> NosFuelFill;
    Ref<GameObject> heatGauge;
    Ref<GameObject> heatNeedle;
    Ref<GameObject> fuelGauge;
    Ref<GameObject> fuelNeedle;
    Ref<Image> rpmNeedleImage;

    float RPMNeedleRotation = 0.0f;
    float KMHNeedleRotation = 0.0f;
    float BoostNeedleRotation = 0.0f;
    float NoSNeedleRotation = 0.0f;
    float heatNeedleRotation = 0.0f;
    float fuelNeedleRotation = 0.0f;
    float RPM = 0.0f;
    float KMH = 0.0f;
    int direction = 1;
    float Gear = 0.0f;
    bool changingGear = false;
    bool NGear = false;
    bool ABS = false;
    bool ESP = false;
    bool Park = false;
    bool Headlights = false;
    int indicators = 0;

    // True when the rev needle shows red at `rpm` for a car that revs to `maxRpm`.
    static bool InRedZone(float rpm, float maxRpm) { return rpm >= maxRpm - kRedZoneRpm; }
    // The nitro bar's colour for the car called `carName`: its saved nitro paint, else its stock one.
    Color NosFillColor(const std::string& carName) const;

    void SetupNosFillColor();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Routine NosColourAfterSpawn();
    void ReadValues(const CarController& car);
    void TurnNeedles(const CarController& car);
    void Publish();

    int spawnSub_ = 0;
    bool subscribed_ = false;
};

}  // namespace smk
