#pragma once
// Joins the room client to the scene: pumps the client once a frame (so every room callback runs
// on the main thread, during the frame), builds each networked object from its template on every
// machine and removes it again, hands remote calls and car states to the NetworkView they are
// addressed to, and loads the room's scene with the message queue paused until it is built.
// Reached through the engine's services (`Get<RoomObjects>()`).
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/net/rooms/IRoomClient.h"
#include "engine/net/rooms/NetworkView.h"

namespace smk {

class RoomObjects : public ISystem {
public:
    // Builds the object of a networked object (from its template name); null when there is none.
    using Spawner = std::function<GameObject*(Engine&, const NetworkObjectInfo&)>;

    // Registers the client and this as services of the engine and as a system.
    static std::shared_ptr<RoomObjects> Install(Engine& engine, std::shared_ptr<IRoomClient> client, Spawner spawner);

    RoomObjects(Engine& engine, std::shared_ptr<IRoomClient> client, Spawner spawner);
    ~RoomObjects() override;
    RoomObjects(const RoomObjects&) = delete;
    RoomObjects& operator=(const RoomObjects&) = delete;

    IRoomClient& client() { return *client_; }

    // Creates a networked object for the whole room; its object on this machine is returned at once
    // (null outside a room or when its template builds nothing).
    GameObject* Instantiate(const std::string& templateName, const Vector3& position, const Quaternion& rotation,
                            int group = 0);
    // The owner's destroy: the object goes on every machine.
    bool Destroy(GameObject* object);
    NetworkView* FindView(int viewId);
    // Scene views register themselves when they wake; networked objects are registered here.
    void Register(NetworkView* view);

    // Whether a scene the room asks for is loaded here (on by default).
    void SetLoadsRoomScenes(bool on) { loadsScenes_ = on; }

    void FrameEnd(Engine&) override { client_->Pump(); }

private:
    void OnInstantiated(const NetworkObjectInfo& info);
    void OnDestroyed(const NetworkObjectInfo& info);
    void OnSceneRequested(const std::string& scene);

    Engine& engine_;
    std::shared_ptr<IRoomClient> client_;
    Spawner spawner_;
    std::unordered_map<int, Ref<NetworkView>> views_;
    bool loadsScenes_ = true;
    bool waitingForScene_ = false;
    std::vector<std::pair<Event<const NetworkObjectInfo&>*, int>> objectSubs_;
    int rpcSub_ = 0;
    int stateSub_ = 0;
    int sceneSub_ = 0;
    int sceneLoadedSub_ = 0;
};

}  // namespace smk
