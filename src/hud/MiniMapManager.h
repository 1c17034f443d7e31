#pragma once
// The mini-map's markers: the camera pivot and the player's marker follow the player's car, a
// fixed pool of opponent markers is handed out as the cars of a room are announced, and the
// police markers of the traffic are registered here so the map draws them during a chase.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace smk {

class CarController;
class GameObject;
class MiniMapCameraFOV;
class MiniMapFollowPlayer;
class NetworkView;
struct RoomRpc;

class MiniMapManager : public Component {
public:
    static constexpr const char* kEnableOtherPlayerPointerRpc = "EnableOtherPlayerPointerRPC";
    static MiniMapManager* Instance;

    Ref<MiniMapFollowPlayer> MiniMapCameraPivot;
    Ref<MiniMapFollowPlayer> PlayerPointer;
    Ref<MiniMapCameraFOV> MiniMapFOV;
    std::vector<Ref<MiniMapFollowPlayer>> OtherPlayerPointers;
    Ref<NetworkView> view;
    // Markers of the police cars (hidden until a chase shows them).
    std::vector<Ref<MiniMapFollowPlayer>> PolicePointers;

    void SetLocalPlayer(GameObject* t, CarController* c);
    // Announces the local car (its network identity) to the room, the player too, kept for those
    // who join later.
    void EnableOtherPlayerPointer(int id);
    // An announced car takes the first free opponent marker, unless it is the local car.
    void EnableOtherPlayerPointerRPC(int t);
    void RegisterPolicePointer(MiniMapFollowPlayer* pointer);
    // Markers of a race's opponents (gone with their race).
    std::vector<Ref<MiniMapFollowPlayer>> RacePointers;
    void RegisterRacePointer(MiniMapFollowPlayer* pointer);

    void Awake() override;
    void OnDestroy() override;

private:
    void Receive(const RoomRpc& rpc);
    GameObject* FindCar(int viewId);
};

}  // namespace smk
