#pragma once
// Sends encoded messages to sessions. A message for many receivers is one ENet packet shared by
// all of them, so relaying to a room costs one copy of the bytes.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "rooms/protocol/Messages.h"

namespace smk {

class Log;
class ServerRoom;
class SharedPacket;
struct ServerSession;

class ServerOutbox {
public:
    explicit ServerOutbox(Log& log) : log_(log) {}

    // Encodes a message the server made itself; empty (and a log line) if it breaks a cap.
    std::optional<std::vector<uint8_t>> Encode(const wire::ServerMessage& m);

    void Send(ServerSession& to, const wire::ServerMessage& m);
    void SendBytes(ServerSession& to, std::span<const uint8_t> bytes);
    // Every member of the room except `except` (which may be null).
    void ToRoom(const ServerRoom& room, std::span<const uint8_t> bytes, const ServerSession* except,
                bool reliable = true);
    void ToSessions(const std::vector<ServerSession*>& to, std::span<const uint8_t> bytes);
    // A kept packet: every receiver shares its bytes.
    void SendShared(ServerSession& to, const SharedPacket& packet);
    void ToRoomShared(const ServerRoom& room, const SharedPacket& packet, const ServerSession* except);

    uint64_t packetsSent() const { return packetsSent_; }

private:
    Log& log_;
    uint64_t packetsSent_ = 0;
};

}  // namespace smk
