/*
 * Tracks one car's dirt amount, shows it on the paint and loads or stores it per car. Wheel dirt
 * raises DirtIntensity, and UpdateDirtIntensity pushes the resulting share to the materials
 * without touching the store. Awake finds the material list and the controller, Start subscribes
 * to the controller's repair event, and loading runs as a routine at the end of the frame.
 */
#include "appearance/VehicleDirtManager.h"

#include <algorithm>

#include "appearance/SetMaterialsCubemap.h"
#include "core/CarNameHolder.h"
#include "core/SavedStateKeys.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/store/ISavedStore.h"
#include "vehicle/CarController.h"

namespace smk {

namespace keys = SavedStateKeys;

// With the default maximum of 170, an intensity of 85 gives 0.5. A maximum of 0 or less gives 0
// and avoids the division.
float VehicleDirtManager::DirtShare() const {
    if (MaxDirtValue <= 0.0f) return 0.0f;
    return std::clamp(DirtIntensity / MaxDirtValue, 0.0f, 1.0f);
}

void VehicleDirtManager::IncreaseDirtIntensity(float i) {
    // std::clamp needs an upper bound no lower than its lower one, so a negative MaxDirtValue is
    // treated as 0.
    DirtIntensity = std::clamp(DirtIntensity + i, 0.0f, std::max(MaxDirtValue, 0.0f));
}

void VehicleDirtManager::AddWheelDirt(float amount) {
    IncreaseDirtIntensity(amount);
    UpdateDirtIntensity();
}

void VehicleDirtManager::UpdateDirtIntensity() {
    const float share = DirtShare();
    ForEachMaterialWith(materialManager.Get(), kDirtIntensityProperty,
                    [&](Material& m) { m.SetFloat(kDirtIntensityProperty, share); });
}

void VehicleDirtManager::SetupMaterials() {
    Resources& res = Resources::Of(engine());
    std::shared_ptr<Texture> map = res.LoadTexture(kDirtMapPath);
    std::shared_ptr<Texture> albedo = res.LoadTexture(kDirtTexPath);
    ForEachMaterialWith(materialManager.Get(), kDirtMapProperty, [&](Material& m) {
        if (map) m.SetTexture(kDirtMapProperty, map);
    });
    ForEachMaterialWith(materialManager.Get(), kDirtTexProperty, [&](Material& m) {
        if (albedo) m.SetTexture(kDirtTexProperty, albedo);
    });
}

void VehicleDirtManager::SetMaterialDirt() {
    // A load still waiting is dropped, so only the newest request runs.
    if (load_.Running()) StopRoutine(load_);
    load_ = StartRoutine(LoadDirt());
}

Routine VehicleDirtManager::LoadDirt() {
    co_await WaitForEndOfFrame();
    const std::string key = DirtKey();
    const ISavedStore* s = store();
    const float stored = (s && !key.empty()) ? s->GetFloat(key, keys::kDirtyDefault) : keys::kDirtyDefault;
    // A value from an older or damaged save is brought back into range.
    DirtIntensity = 0.0f;
    // Adding to 0 sends the stored value through the clamp: with the default maximum, 500 becomes
    // 170 and -3 becomes 0.
    IncreaseDirtIntensity(stored);
    SetupMaterials();
    UpdateDirtIntensity();
}

std::string VehicleDirtManager::DirtKey() const {
    // An empty key makes the load use the default and the save do nothing, so nameless cars never
    // share an entry.
    const CarNameHolder* name = GetComponent<CarNameHolder>();
    if (!name || name->CarName.empty()) return {};
    return keys::CarKey(name->CarName, keys::kDirtySuffix);
}

ISavedStore* VehicleDirtManager::store() const { return engine().services().Get<ISavedStore>(); }

void VehicleDirtManager::SaveDirtIntensity() { SaveDirtIntensity(DirtIntensity); }

void VehicleDirtManager::SaveDirtIntensity(float i) {
    const std::string key = DirtKey();
    if (ISavedStore* s = store(); s && !key.empty()) s->SetFloat(key, i);
}

void VehicleDirtManager::RepairDirt() {
    DirtIntensity = 0.0f;
    UpdateDirtIntensity();
    SaveDirtIntensity(0.0f);
}

void VehicleDirtManager::Awake() {
    if (!materialManager) materialManager = GetComponent<SetMaterialsCubemap>();
    controller_ = GetComponent<CarController>();
}

void VehicleDirtManager::Start() {
    if (CarController* car = controller_.Get()) {
        repairSub_ = car->repaired.Subscribe([this] { RepairDirt(); });
        subscribed_ = true;
    }
    if (IsMenu) SetMaterialDirt();
}

void VehicleDirtManager::OnDestroy() {
    if (CarController* car = controller_.Get(); car && subscribed_) car->repaired.Unsubscribe(repairSub_);
    subscribed_ = false;
}

}  // namespace smk
