#pragma once
// A scene object's identity in the room: the id that remote calls and car states are addressed
// to, and the player who owns it. A scene object carries a fixed id below 1000, the same on every
// machine (the driving scene's manager, the weather, the mini-map); a networked object gets its id
// when the room creates it (owner x 1000 + n).
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/net/rooms/RoomTypes.h"

namespace smk {

class NetworkView : public Component {
public:
    using Handler = std::function<void(const RoomRpc&)>;

    int viewId = 0;
    int ownerActor = 0;  // 0 for scene objects

    // A networked object created by the local player.
    bool IsMine() const;
    // The call was sent by this object's owner: calls that change the object itself (its lights,
    // its name tag) are obeyed only then. A scene object has no owner, so this is never true.
    bool IsFromOwner(const RoomRpc& rpc) const { return ownerActor != 0 && rpc.senderActor == ownerActor; }
    // The receiver of the call `method` on this object; a call nobody receives is dropped.
    void On(const std::string& method, Handler handler);
    // Sends a call addressed to this object; false outside a room or without a room service.
    bool Rpc(const std::string& method, RpcTarget target, std::vector<RpcValue> params) const;

    // Raised for each state its owner sends (other players' objects only), as the owner's bytes.
    Event<const ObjectStateMessage&> stateReceived;

    // ---- from RoomObjects ----
    void Deliver(const RoomRpc& rpc);

    void Awake() override;

private:
    std::unordered_map<std::string, Handler> handlers_;
};

}  // namespace smk
