#pragma once
// The music's on/off switch in the menus: it saves the player's choice, fades the music, and
// hands the player's car to the music player each time one is spawned, so the music follows it.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace smk {

class GameplaySceneManager;
class Image;
class Texture;

class MusicVolumeManager : public Component {
public:
    std::shared_ptr<Texture> MusicOn;
    std::shared_ptr<Texture> MusicOFF;
    Ref<Image> MusicIcon;

    void ChangeMusicVolume();
    void EnableMusic() { SetMusicVolume(true); }
    void DisableMusic() { SetMusicVolume(false); }
    void SetMusicVolume(bool b);
    void SetPlayerCar();
    // Music is on when the saved volume is 1 or more.
    bool SavedMusicOn() const;

    void Start() override;
    void OnDisable() override;

private:
    Ref<GameplaySceneManager> sceneManager_;
    int spawnSub_ = -1;
};

}  // namespace smk
