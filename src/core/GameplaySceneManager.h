#pragma once
// The one controller of a driving scene, single-player or online: spawns the selected car, respawns
// it, restarts, returns to the menu or quits with its fades, repairs the cars, switches the
// handling mode in the drive, offers the owned cars as icons to swap in place, and kicks players.
// Other components reach it through `Instance` and read `IsMultiplayerEnabled`.
#include <memory>
#include <string>
#include <vector>

#include "core/IDrivingSceneManager.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace smk {

class AudioClip;
class AudioSource;
class Camera;
class CarCamera;
class CarController;
class GameData;
class Image;
class MiniMapManager;
class NetworkView;
class ObjectPoolingManager;
class TrafficManager;
class Template;
class Texture;
struct RoomRpc;

class GameplaySceneManager : public Component, public IDrivingSceneManager {
public:
    static GameplaySceneManager* Instance;

    static constexpr const char* kAssignPlayerNameRpc = "RPC_AssignPlayerName";
    static constexpr const char* kKickPlayerRpc = "KickPlayerRPC";
    static constexpr const char* kMenuScene = "MenuTOLM";
    static constexpr int kTopBadge = 2;
    static constexpr int kPlatform = 0;
    static constexpr double kFirstSpawnDelay = 0.5;
    static constexpr double kNameTagDelay = 3.0;
    static constexpr float kSpawnLift = 1.f;

    // ---- scene values ----
    Ref<NetworkView> view;
    int selectedBehaviorIndex = 0;
    std::shared_ptr<GameData> gameData;
    // Collision sparks the car controller takes when a car hits something.
    Ref<ObjectPoolingManager> poolingManager;
    std::string PlayerVehicleName;
    std::vector<Ref<GameObject>> DefaultSpawnPoint;
    Ref<Image> Fade;
    Ref<GameObject> policeMiniMapEffect;
    // The scene's traffic, asked for a police chase after a close pass; none in a room.
    Ref<TrafficManager> trafficManager;
    Ref<AudioSource> trafficEffectSource;
    std::vector<std::shared_ptr<AudioClip>> trafficEffectClips;
    Ref<AudioSource> speedTrapSource;
    std::shared_ptr<AudioClip> speedTrapClip;
    Ref<Image> gripIcon;
    std::shared_ptr<Texture> gripIcons[2];
    int carGripIndex = 2;
    std::shared_ptr<Template> OriginalCarPreviewUI;
    Ref<GameObject> CarPreviewIconContainer;
    Ref<CarCamera> playerCamera;
    Ref<Camera> MiniMapCamera;
    Ref<MiniMapManager> minimapManager;

    // ---- state ----
    bool IsMultiplayerEnabled = false;
    bool allowSpawn = true;
    // After every spawn of the player's car.
    Event<> OnPlayerCarSpawn;
    // The stunt scoring breaks its chain (points lost) when this is raised: a respawn or a swap.
    Event<> OnStuntChainBreak;
    // After the respawn fade has moved the player's car onto a spawn point, while the screen is
    // black (a race puts it back on its course then).
    Event<> OnPlayerCarRespawn;
    // Asks the phone screen to close (a swap from the car icons).
    Event<> OnCloseSmartphone;
    // Raised by the screenshot taker around a picture: name tags hide for its duration.
    Event<> OnScreenShotStarted;
    Event<> OnScreenShotFinished;

    // ---- operations ----
    void Spawn(bool spawnInPosition = false, bool closeSmartphone = false);
    // Sends the kick call to the others (older games obey it) and, as the master, has the room
    // server take every other player of that name out of the room.
    void KickPlayer(const std::string& name);
    // The master's kick of one member by its actor number, done by the server.
    bool KickPlayerActor(int actorNumber, bool ban = false);
    void LoadAndApplyCarPosition();
    void RestartScene();
    void StartReturnToMenu();
    void Quit();
    // The dashboard's escape: leaves the room when online, stores the last scene, ends the game.
    void EscapeGame();
    // The dashboard's exit: leaves the room when online and returns to the menu.
    void ExitToMenu();
    void RepairCars();
    void SwitchGrip();
    void SetGripIndex(int index) override;
    void UpdateGripIcon();
    void InitializeCarPreview();
    int GetCarIdFromName(const std::string& carName) const;
    void SetMobileController(int mode);
    void LoadMobileController();
    void SetBehavior(int index) { selectedBehaviorIndex = index; }
    void InitBehavior();
    void PlayTrafficSoundEffectHupe();
    void PlaySpeedTrapSoundEffect();
    void ManagePoliceChaseEffects(bool chased);
    bool GetMultiplayerActive() const override { return IsMultiplayerEnabled; }
    void SetSelectedBehaviorIndex(int index) override { selectedBehaviorIndex = index; }
    void StopFades();
    // True while a fade has the picture (tests and the runner read it).
    float fadeAlpha() const { return fadeAlpha_; }

    // ---- lifecycle ----
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool isCarUnlockedOrBought(int carIndex) const;
    CarController* PlayerCar() const;
    bool PickSpawnPoint(Vector3& position, Quaternion& rotation);
    void SpawnSinglePlayer(const Vector3& p, const Quaternion& r);
    void SpawnOnline(const Vector3& p, const Quaternion& r);
    std::shared_ptr<Template> CarTemplate();
    void SetFade(float alpha);
    void StoreLastScene();
    void ReceiveKick(const RoomRpc& rpc);
    void LeaveAfterKick();
    void Publish();

    Routine FadeIn();
    Routine FadeOutThen(bool restart);
    Routine RespawnFade();
    Routine FirstSpawn();
    Routine AssignPlayerName(RoomRpc rpc);

    float fadeAlpha_ = 1.f;
    RoutineHandle fadeIn_;
    int quitSub_ = 0;
    int kickedSub_ = 0;
};

}  // namespace smk
