/*
 * Switches the music on or off and keeps that choice in the saved store. Start applies the saved
 * choice and subscribes to car spawns, and each spawn passes the player's car to the music player.
 * Without a music player, Start does neither.
 */
#include "audio/MusicVolumeManager.h"

#include "audio/MusicManager.h"
#include "core/GameplaySceneManager.h"
#include "core/SavedStateKeys.h"
#include "engine/core/Engine.h"
#include "engine/store/ISavedStore.h"
#include "engine/ui/Image.h"
#include "vehicle/CarController.h"
#include "vehicle/VehicleRegistry.h"

namespace smk {

namespace keys = SavedStateKeys;

bool MusicVolumeManager::SavedMusicOn() const {
    const ISavedStore* s = engine().services().Get<ISavedStore>();
    const float v = s ? s->GetFloat(keys::kMusicVolume, keys::kMusicVolumeDefault) : keys::kMusicVolumeDefault;
    return v >= keys::kMusicOnThreshold;
}

void MusicVolumeManager::Start() {
    if (!MusicManager::Instance) return;
    SetMusicVolume(SavedMusicOn());
    if (GameplaySceneManager* m = GameplaySceneManager::Instance) {
        sceneManager_ = m;
        spawnSub_ = m->OnPlayerCarSpawn.Subscribe([this] { SetPlayerCar(); });
    }
}

void MusicVolumeManager::OnDisable() {
    // Unsubscribes through the remembered manager, since Instance could by now be empty or another
    // one.
    if (GameplaySceneManager* m = sceneManager_.Get()) m->OnPlayerCarSpawn.Unsubscribe(spawnSub_);
    sceneManager_ = nullptr;
}

// Toggles from the saved value, not from the current volume, which may be halfway through a fade.
void MusicVolumeManager::ChangeMusicVolume() { SetMusicVolume(!SavedMusicOn()); }

void MusicVolumeManager::SetMusicVolume(bool b) {
    MusicManager* music = MusicManager::Instance;
    if (!music) return;
    if (!b) music->PlayerController = nullptr;
    music->musicIsEnabled = b;
    if (b) {
        music->FadeMusicToOne();
    } else {
        music->FadeMusicToZero();
    }
    // Stores the choice as 1 or 0 whatever the fade has reached, which is what SavedMusicOn reads
    // back.
    if (ISavedStore* s = engine().services().Get<ISavedStore>()) s->SetFloat(keys::kMusicVolume, b ? 1.0f : 0.0f);
    if (Image* icon = MusicIcon.Get()) icon->sprite = b ? MusicOn : MusicOFF;
}

void MusicVolumeManager::SetPlayerCar() {
    if (MusicManager* music = MusicManager::Instance) music->PlayerController = VehicleRegistry::Of(engine()).playerVehicle();
}

}  // namespace smk
