/*
 * Keeps a car's life total and mirrors it in its materials and engine smoke. Start fills the life,
 * subscribes to the controller's repair event and prepares the materials; collisions then pass
 * through TakeHit, and a repair undoes their effect. UpdateDamageIntensity has to follow each
 * change of CarLife, because the materials hold their own copy of the result.
 */
#include "appearance/CarDamageAndContact.h"

#include <algorithm>

#include "appearance/SetMaterialsCubemap.h"
#include "core/IsMenu.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/resources/Resources.h"
#include "vehicle/CarController.h"
#include "vehicle/VehicleSettings.h"

namespace smk {

float CarDamageAndContact::DamageIntensity() const {
    // Avoids dividing by zero; a car with no maximum life counts as fully damaged.
    if (MaxCarLife <= 0.0f) return 1.0f;
    // With a maximum of 500, 375 left gives 0.25; -100 left would give 1.2 and is clamped to 1.
    return std::clamp(1.0f - CarLife / MaxCarLife, 0.0f, 1.0f);
}

void CarDamageAndContact::Awake() {
    if (!Controller) Controller = GetComponent<CarController>();
    if (!materialManager) materialManager = GetComponent<SetMaterialsCubemap>();
    // The member hides the type of the same name, hence the smk:: prefix.
    IsMenu = GetComponent<smk::IsMenu>() != nullptr;
}

void CarDamageAndContact::Start() {
    // Must come before SetupMaterials, which already writes a damage look worked out from CarLife.
    CarLife = MaxCarLife;
    if (CarController* car = Controller.Get()) {
        // Remembered as the top speed that a repair writes back.
        originalMaxSpeed = car->maxspeed;
        // The repair station and the drive's repair reach the car through its controller.
        repairSub_ = car->repaired.Subscribe([this] { RepairFromMaxSpeedAndEffect(); });
        subscribed_ = true;
    }
    SetupMaterials();
}

void CarDamageAndContact::OnDestroy() {
    // The subscribed callback captures this, so it has to be removed before the component goes.
    if (CarController* car = Controller.Get(); car && subscribed_) car->repaired.Unsubscribe(repairSub_);
    subscribed_ = false;
}

void CarDamageAndContact::SetupMaterials() {
    std::shared_ptr<Texture> scratch = Resources::Of(engine()).LoadTexture(kDamageTexPath);
    ForEachMaterialWith(materialManager.Get(), kDamageIntensityProperty, [&](Material& m) {
        if (scratch && m.HasProperty(kDamageTexProperty)) m.SetTexture(kDamageTexProperty, scratch);
    });
    UpdateDamageIntensity();
}

void CarDamageAndContact::UpdateDamageIntensity() {
    const float intensity = DamageIntensity();
    ForEachMaterialWith(materialManager.Get(), kDamageIntensityProperty,
                    [&](Material& m) { m.SetFloat(kDamageIntensityProperty, intensity); });
}

void CarDamageAndContact::TakeHit(float speed) {
    if (IsMenu) return;
    CarLife -= speed;
    UpdateDamageIntensity();
    // Life can keep falling below 0, so Destroyed stops later hits from starting the smoke again
    // until a repair resets it.
    if (CarLife <= 0.0f && !Destroyed) {
        Destroyed = true;
        StartSmoke();
    }
}

void CarDamageAndContact::OnCollisionEnter(const Collision& collision) {
    if (IsMenu) return;
    // Rolling or scraping along the road never scratches the body.
    const Collider* other = collision.collider.Get();
    // A collision without a collider skips this test and counts as a hit.
    if (other && VehicleSettings::Of(engine()).IsAsphalt(other->sharedMaterial().get())) return;
    TakeHit(collision.relativeVelocity.Magnitude());
}

void CarDamageAndContact::RepairFromMaxSpeedAndEffect() {
    CarLife = MaxCarLife;
    UpdateDamageIntensity();
    Destroyed = false;
    if (CarController* car = Controller.Get()) {
        // A repair refills the nitro as well.
        car->NoS = CarController::kMaxNitro;
        car->maxspeed = originalMaxSpeed;
    }
    StopSmoke();
}

void CarDamageAndContact::StartSmoke() {
    // A sound that is already playing is left to run rather than started over.
    if (AudioSource* s = EngineSmokeSource.Get(); s && !s->isPlaying()) s->Play();
    if (ParticleSystem* p = EngineSmokeSystem.Get()) p->Play();
}

void CarDamageAndContact::StopSmoke() {
    if (AudioSource* s = EngineSmokeSource.Get()) s->Stop();
    if (ParticleSystem* p = EngineSmokeSystem.Get()) p->Stop();
}

}  // namespace smk
