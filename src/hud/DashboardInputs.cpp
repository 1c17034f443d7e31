/*
 * Copies the player car's state into plain fields once a frame and drives the gauges from them.
 * Update shows or hides the gauges, then ReadValues fills the fields and TurnNeedles turns them
 * into angles, so those two must keep their order. The nitro bar's colour takes a separate path: a
 * delayed coroutine, started at Start and again at each car spawn, looks it up by car name. The
 * fields keep their last values while no car qualifies.
 */
#include "hud/DashboardInputs.h"

#include "core/GameplaySceneManager.h"
#include "core/SavedStateKeys.h"
#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"
#include "engine/store/ISavedStore.h"
#include "engine/ui/Image.h"
#include "menu/GameData.h"
#include "vehicle/CarController.h"
#include "vehicle/VehicleRegistry.h"
#include "vehicle/VehicleSettings.h"

namespace smk {

namespace keys = SavedStateKeys;

namespace {
// Degrees a needle turns from empty to full, used by the nitro, heat and fuel dials.
constexpr float kDialSweep = 270.0f;
// A boost of 30 turns the needle 230 degrees, so 15 turns it 115.
constexpr float kTurboDegreesPerBoost = 230.0f / 30.0f;
constexpr float kParkHandbrake = 0.1f;

// Only z changes; the needle's authored x and y tilt is kept. The angle is negated, so callers
// pass positive degrees for a rising value.
void Turn(const Ref<GameObject>& needle, float angle) {
    if (!needle) return;
    const Vector3 e = needle->transform().localEulerAngles();
    needle->transform().SetLocalEulerAngles({e.x, e.y, -angle});
}

// Update calls this every frame, so SetActive is called only when the state really differs.
void Show(const Ref<GameObject>& g, bool on) {
    if (g && g->activeSelf() != on) g->SetActive(on);
}
}  // namespace

void DashboardInputs::Start() {
    settingsInstance = &VehicleSettings::Of(engine());
    if (GameplaySceneManager* m = GameplaySceneManager::Instance) {
        spawnSub_ = m->OnPlayerCarSpawn.Subscribe([this] { SetupNosFillColor(); });
        subscribed_ = true;
    }
    // The spawn event may have fired before the subscription above, so the colour is also set once
    // from here.
    SetupNosFillColor();
    Publish();
}

void DashboardInputs::OnDestroy() {
    // The scene manager can be destroyed first, so Instance is checked again before its event is
    // touched.
    if (subscribed_ && GameplaySceneManager::Instance) GameplaySceneManager::Instance->OnPlayerCarSpawn.Unsubscribe(spawnSub_);
}

void DashboardInputs::SetupNosFillColor() { StartRoutine(NosColourAfterSpawn()); }

Routine DashboardInputs::NosColourAfterSpawn() {
    // The car's name is read only after this wait. If two spawns start two routines, both
    // therefore read the name current when they finish.
    co_await WaitForSeconds(kNosColourDelay);
    const GameplaySceneManager* m = GameplaySceneManager::Instance;
    if (NosFuelFill && m) NosFuelFill->color = NosFillColor(m->PlayerVehicleName);
}

// The stock colour is settled first and then serves as the default for the saved one. With no
// catalogue, or an empty one, it is the orange set here; with no store, the stock colour is
// returned as it is. Alpha is the fixed fill value in both cases.
Color DashboardInputs::NosFillColor(const std::string& carName) const {
    auto data = Resources::Of(engine()).LoadData<GameData>(GameData::kResourcePath);
    Color stock(1, 0.35f, 0, 1);
    if (data && !data->CarList.empty()) {
        // The first car of that name; a name the catalogue does not know takes the first car's.
        size_t index = 0;
        for (size_t i = 0; i < data->CarList.size(); ++i)
            if (data->CarList[i].CarName == carName) {
                index = i;
                break;
            }
        stock = data->CarList[index].StockCarColor.nosColor;
    }
    const ISavedStore* store = engine().services().Get<ISavedStore>();
    if (!store) return Color(stock.r, stock.g, stock.b, kNosFillAlpha);
    // Each channel falls back on its own: if only red was saved, green and blue still come from
    // the stock colour.
    return Color(store->GetFloat(keys::CarKey(carName, keys::kNosRSuffix), stock.r),
                 store->GetFloat(keys::CarKey(carName, keys::kNosGSuffix), stock.g),
                 store->GetFloat(keys::CarKey(carName, keys::kNosBSuffix), stock.b), kNosFillAlpha);
}

void DashboardInputs::Update() {
    const CarController* car = VehicleRegistry::Of(engine()).playerVehicle();
    // A car the player does not hold, or that something else drives, leaves the dials frozen.
    if (!car || !car->canControl || car->inputSource()) return;
    Show(NOSGauge, car->useNOS);
    Show(turboGauge, false);
    Show(heatGauge, car->useEngineHeat);
    Show(fuelGauge, car->useFuelConsumption);
    ReadValues(*car);
    TurnNeedles(*car);
    // For a car with a maximum of 7000 rpm the needle is red from 5000 up.
    if (rpmNeedleImage) rpmNeedleImage->color = InRedZone(RPM, car->maxEngineRPM()) ? Color(1, 0, 0, 1) : Color::white;
    if (NosFuelFill) NosFuelFill->SetFillAmount(car->NoS / CarController::kMaxNitro);
}

void DashboardInputs::ReadValues(const CarController& car) {
    RPM = car.engineRPM();
    KMH = car.speed();
    direction = car.direction();
    // Gears count from 0 here; the readout adds 1 for display.
    Gear = static_cast<float>(car.currentGear());
    changingGear = car.changingGear();
    NGear = car.NGear();
    ABS = car.ABSAct();
    ESP = car.ESPAct();
    // The handbrake is an analogue input, so a slight touch of up to 0.1 does not light the park
    // sign.
    Park = car.inputs().handbrake > kParkHandbrake;
    Headlights = car.lowBeamHeadLightsOn || car.highBeamHeadLightsOn;
    indicators = static_cast<int>(car.indicatorsOn);
}

void DashboardInputs::TurnNeedles(const CarController& car) {
    // 7500 rpm gives 200 degrees.
    RPMNeedleRotation = RPM / kRpmPerDegree;
    // The speed dial turns one degree per unit shown, so 100 km/h is 100 degrees, and in miles the
    // needle turns less for the same speed.
    KMHNeedleRotation = settingsInstance->useMPH() ? KMH * VehicleSettings::kMphPerKmh : KMH;
    BoostNeedleRotation = car.turboBoost() * kTurboDegreesPerBoost;
    NoSNeedleRotation = car.NoS / CarController::kMaxNitro * kDialSweep;
    heatNeedleRotation = car.engineHeat() / CarController::kMaxHeat * kDialSweep;
    // A car without a tank capacity would divide by zero, so its needle rests at 0. Half a tank
    // gives 135 degrees.
    fuelNeedleRotation = car.fuelTankCapacity > 0.0f ? car.fuelTank / car.fuelTankCapacity * kDialSweep : 0.0f;
    Turn(RPMNeedle, RPMNeedleRotation);
    Turn(KMHNeedle, KMHNeedleRotation);
    Turn(turboNeedle, BoostNeedleRotation);
    Turn(NoSNeedle, NoSNeedleRotation);
    Turn(heatNeedle, heatNeedleRotation);
    Turn(fuelNeedle, fuelNeedleRotation);
}

// The lambdas read the fields when they are called, so the inspector gets the current values
// without publishing again.
void DashboardInputs::Publish() {
    auto& in = engine().inspector();
    in.Publish("hud.kmh", this, [this] { return InspectValue{static_cast<double>(KMH)}; });
    in.Publish("hud.rpm", this, [this] { return InspectValue{static_cast<double>(RPM)}; });
    in.Publish("hud.gear", this, [this] { return InspectValue{static_cast<double>(Gear)}; });
    in.Publish("hud.rpmNeedle", this, [this] { return InspectValue{static_cast<double>(RPMNeedleRotation)}; });
    in.Publish("hud.kmhNeedle", this, [this] { return InspectValue{static_cast<double>(KMHNeedleRotation)}; });
    in.Publish("hud.park", this, [this] { return InspectValue{Park}; });
}

}  // namespace smk
