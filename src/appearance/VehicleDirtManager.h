#pragma once
// The dirt on a car: it builds while the wheels spin on loose ground (the controller hands over
// each slipping wheel's share every physics step), shows on the paint, and is kept per car in the
// saved state under the car's name + "_Dirty". The dirt is stored only when the player leaves a
// drive through the dashboard's exit, and 0 when the car is repaired or washed; a drive that ends
// any other way keeps what was stored before it.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "vehicle/IWheelDirtReceiver.h"

namespace smk {

class CarController;
class ISavedStore;
class SetMaterialsCubemap;

class VehicleDirtManager : public Component, public IWheelDirtReceiver {
public:
    static constexpr float kDefaultMaxDirtValue = 170.0f;
    static constexpr const char* kDirtMapPath = "Textures/Dirt/DirtMap";
    static constexpr const char* kDirtTexPath = "Textures/Dirt/DirtAlbedo";
    static constexpr const char* kDirtMapProperty = "_DirtMap";
    static constexpr const char* kDirtTexProperty = "_DirtTex";
    static constexpr const char* kDirtIntensityProperty = "_DirtIntensity";

    Ref<SetMaterialsCubemap> materialManager;
    // 0..MaxDirtValue.
    float DirtIntensity = 0.0f;
    // A menu display car loads its stored dirt as soon as it starts.
    bool IsMenu = false;
    float MaxDirtValue = kDefaultMaxDirtValue;

    // DirtIntensity / MaxDirtValue, in 0..1: what the paint shows.
    float DirtShare() const;
    // Adds `i` (negative takes dirt off), kept within 0..MaxDirtValue.
    void IncreaseDirtIntensity(float i);
    void UpdateDirtIntensity();
    void SetupMaterials();
    // Loads the stored dirt at the end of the frame (after the paint was put on) and shows it.
    void SetMaterialDirt();
    void SaveDirtIntensity();
    void SaveDirtIntensity(float i);
    void SetIsMenu(bool b) { IsMenu = b; }
    // Clean again and 0 stored: the repair's part of the dirt.
    void RepairDirt();
    // The car's "_Dirty" key; empty when the car carries no name.
    std::string DirtKey() const;
    bool loading() const { return load_.Running(); }

    // From the car's wheels: each slipping wheel's share of the step.
    void AddWheelDirt(float amount) override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Routine LoadDirt();
    ISavedStore* store() const;

    RoutineHandle load_;
    Ref<CarController> controller_;
    Event<>::Id repairSub_ = 0;
    bool subscribed_ = false;
};

}  // namespace smk
