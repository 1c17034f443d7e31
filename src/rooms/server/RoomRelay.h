#pragma once
// The traffic inside a room: networked objects (created and destroyed by their owner only), remote
// calls stamped with their sender and kept for later players when buffered, car states relayed
// from their owner, and the room's scene.
#include "rooms/protocol/ClientCodec.h"
#include "rooms/protocol/Messages.h"
#include "rooms/server/RoomServerConfig.h"
#include "rooms/server/RuleOutcome.h"

namespace smk {

class Log;
class ServerOutbox;
class ServerRoom;
struct ServerSession;

class RoomRelay {
public:
    RoomRelay(const RoomServerConfig& config, Log& log, ServerOutbox& out) : config_(config), log_(log), out_(out) {}

    // Each expects `s` to be a member of `room`.
    void OnLoadScene(ServerSession& s, ServerRoom& room, const wire::LoadScene& m);
    RuleOutcome OnInstantiate(ServerSession& s, ServerRoom& room, const wire::Instantiate& m);
    void OnDestroy(ServerSession& s, ServerRoom& room, const wire::Destroy& m);
    void OnRpc(ServerSession& s, ServerRoom& room, wire::Rpc& m);
    void OnState(ServerSession& s, ServerRoom& room, const wire::State& m);
    // The same for a state read straight off the wire (wire::PeekState).
    void OnState(ServerSession& s, ServerRoom& room, const wire::StateView& m);

private:
    const RoomServerConfig& config_;
    Log& log_;
    ServerOutbox& out_;
};

}  // namespace smk
