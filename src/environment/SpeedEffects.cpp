/*
 * Shares the leaves between two particle systems, one moved with the car and one belonging to the
 * weather. Setup runs at the start and at each weather change, showing or hiding the speed foliage
 * and finding the weather's system. Update then plays one and stops the other by the car's speed,
 * and leaves both as they are while the speed foliage is hidden.
 */
#include "environment/SpeedEffects.h"

#include "engine/core/Engine.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "environment/WeatherManager.h"
#include "vehicle/CarController.h"
#include "vehicle/VehicleRegistry.h"

namespace smk {

void SpeedEffects::Start() {
    if (WeatherManager* w = WeatherManager::Instance) {
        weather_ = w;
        sub_ = w->OnWeatherChange.Subscribe([this] { Setup(); });
    }
    Setup();
}

void SpeedEffects::OnDestroy() {
    if (WeatherManager* w = weather_.Get()) w->OnWeatherChange.Unsubscribe(sub_);
}

void SpeedEffects::Setup() {
    const WeatherManager* w = weather_.Get();
    // HasSlot is tested first because GetActualWeather indexes the list unchecked.
    const bool foliage = w && w->HasSlot(w->weatherIndex) && w->GetActualWeather().UseFoliage;
    if (ParticleSystem* f = Foliage.Get()) f->gameObject().SetActive(foliage);
    if (w) {
        const GameObject* effect = w->FoliageEffect.Get();
        WeatherFoliage = effect ? effect->GetComponent<ParticleSystem>() : nullptr;
    }
}

bool SpeedEffects::FoliageShown() const {
    const ParticleSystem* f = Foliage.Get();
    return f && f->gameObject().activeSelf();
}

void SpeedEffects::Update() {
    if (!target) target = VehicleRegistry::Of(engine()).playerVehicle();
    const CarController* car = target.Get();
    if (!car) return;
    if (car->speed() > kFastSpeed) {
        transform().SetPosition(car->transform().position());
        if (const Rigidbody* body = car->GetComponent<Rigidbody>()) {
            const Vector3 v = body->velocity();
            // A zero velocity has no direction, so the last rotation stays.
            if (v.SqrMagnitude() > 0.0f) transform().SetRotation(Quaternion::LookRotation(v));
        }
        if (FoliageShown()) {
            // The isEmitting tests here and below make Play and Stop run on a change of state, not
            // every frame.
            if (!Foliage->isEmitting()) Foliage->Play();
            if (ParticleSystem* wf = WeatherFoliage.Get(); wf && wf->isEmitting()) wf->Stop();
        }
    } else if (FoliageShown()) {
        if (Foliage->isEmitting()) Foliage->Stop();
        if (ParticleSystem* wf = WeatherFoliage.Get(); wf && !wf->isEmitting()) wf->Play();
    }
}

}  // namespace smk
