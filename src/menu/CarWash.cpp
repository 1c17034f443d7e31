/*
 * Washes the selected car in a coroutine that each new press replaces. Start ties StopWash to the
 * menu's car change event and OnDestroy unties it. WashCar looks up the dirt component at the
 * moment of the press and does nothing without a menu, a car or that component.
 */
#include "menu/CarWash.h"

#include "appearance/VehicleDirtManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "menu/CarSelectionMenu.h"

namespace smk {

void CarWash::Start() {
    if (CarSelectionMenu* menu = SelectionMenu.Get()) {
        changeSub_ = menu->OnChangeCar.Subscribe([this] { StopWash(); });
        subscribed_ = true;
    }
}

void CarWash::OnDestroy() {
    if (CarSelectionMenu* menu = SelectionMenu.Get(); menu && subscribed_) menu->OnChangeCar.Unsubscribe(changeSub_);
    subscribed_ = false;
}

void CarWash::WashCar() {
    CarSelectionMenu* menu = SelectionMenu.Get();
    GameObject* car = menu ? menu->GetSelectedCar() : nullptr;
    VehicleDirtManager* dirt = car ? car->GetComponent<VehicleDirtManager>() : nullptr;
    if (!dirt) return;
    StopWash();
    wash_ = StartRoutine(Wash(dirt));
}

void CarWash::StopWash() {
    if (wash_.Running()) StopRoutine(wash_);
    wash_.Reset();
}

// The dirt manager is held as a Ref and fetched again after each wait, because the car can be
// destroyed between frames; the fade then simply ends.
Routine CarWash::Wash(Ref<VehicleDirtManager> dirt) {
    AudioSource* source = Source.Get();
    // While the source is still playing, another press starts no new spray or splash and only
    // begins the fade again.
    if (source && !source->isPlaying()) {
        if (ParticleSystem* spray = System.Get()) spray->Play();
        if (!clips.empty()) {
            const int pick = engine().random().Range(0, static_cast<int>(clips.size()));
            source->SetClip(clips[static_cast<size_t>(pick)]);
            source->Play();
        }
    }
    // Stored clean at once: leaving the menu or showing another car mid-wash keeps it so.
    if (VehicleDirtManager* d = dirt.Get()) d->SaveDirtIntensity(0.0f);
    while (dirt && dirt->DirtIntensity > 0.0f) {
        co_await WaitForFrame();
        VehicleDirtManager* d = dirt.Get();
        if (!d) break;
        d->IncreaseDirtIntensity(-kWashRate * engine().time().deltaTime());
        d->UpdateDirtIntensity();
    }
}

}  // namespace smk
