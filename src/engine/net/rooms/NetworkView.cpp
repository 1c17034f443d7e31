/*
 * Links an object to the room: calls that RoomObjects delivers go to the handler stored under
 * their method name, and outgoing calls go to the room client under this view's id. The services
 * are looked up at each use, so a view may exist before they are installed.
 */
#include "engine/net/rooms/NetworkView.h"

#include "engine/core/Engine.h"
#include "engine/net/rooms/RoomObjects.h"

namespace smk {

bool NetworkView::IsMine() const {
    const auto* rooms = engine().services().Get<IRoomClient>();
    return rooms && rooms->InRoom() && ownerActor != 0 && ownerActor == rooms->LocalActorNumber();
}

void NetworkView::On(const std::string& method, Handler handler) { handlers_[method] = std::move(handler); }

bool NetworkView::Rpc(const std::string& method, RpcTarget target, std::vector<RpcValue> params) const {
    auto* rooms = engine().services().Get<IRoomClient>();
    return rooms && viewId > 0 && rooms->SendRpc(viewId, method, target, std::move(params));
}

void NetworkView::Deliver(const RoomRpc& rpc) {
    auto it = handlers_.find(rpc.method);
    if (it == handlers_.end()) return;
    auto handler = it->second;  // the handler may replace itself
    handler(rpc);
}

void NetworkView::Awake() {
    // An id not yet assigned is skipped; RoomObjects registers such a view after setting it.
    if (viewId <= 0) return;
    if (auto* objects = engine().services().Get<RoomObjects>()) objects->Register(this);
}

}  // namespace smk
