#pragma once
// One room on the server: its options, its members with their actor numbers, the master client,
// the networked objects and the log of buffered events (objects and calls, in the order the
// server received them) that a player who joins later is given.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/net/rooms/RoomTypes.h"

namespace smk {

struct ServerSession;

class ServerRoom {
public:
    struct Member {
        int actor;
        ServerSession* session;
    };
    struct Buffered {
        int senderActor;
        int viewId;
        bool isObject;  // an object's creation rather than a call
        std::vector<uint8_t> bytes;  // the message exactly as relayed
    };
    struct Caps {
        size_t maxCalls;
        size_t maxBytes;
        size_t maxCallsPerPlayer;
    };
    enum class BufferResult { Stored, StoredAfterEvicting, RoomFull };

    ServerRoom(std::string name, const RoomOptions& options);

    const std::string& name() const { return name_; }
    bool isOpen() const { return isOpen_; }
    bool isVisible() const { return isVisible_; }
    int maxPlayers() const { return maxPlayers_; }
    void SetOpen(bool open) { isOpen_ = open; }
    void SetVisible(bool visible) { isVisible_ = visible; }
    RoomInfo Info() const;

    // ---- members ----
    int playerCount() const { return static_cast<int>(members_.size()); }
    bool IsFull() const { return playerCount() >= maxPlayers_; }
    // Gives the next actor number (1 for the first member; never reused in this room).
    int AddMember(ServerSession* session);
    void RemoveMember(int actor);
    const std::vector<Member>& members() const { return members_; }
    // The lowest actor number, 0 when empty.
    int master() const { return members_.empty() ? 0 : members_.front().actor; }

    // ---- objects ----
    int OwnerOf(int viewId) const;  // 0 when there is no such object
    size_t ObjectCountOf(int actor) const;
    void AddObject(int viewId, int owner, std::vector<uint8_t> creationBytes);
    // Removes the object with every buffered event that addresses it.
    void RemoveObject(int viewId);
    size_t objectCount() const { return objects_.size(); }

    // ---- buffered calls ----
    BufferResult BufferCall(int senderActor, int viewId, std::vector<uint8_t> bytes, const Caps& caps);
    // Everything a leaving player left behind: its objects, their calls and its own calls.
    void RemoveEverythingOf(int actor);
    const std::vector<Buffered>& buffered() const { return buffered_; }
    size_t bufferedCalls() const { return calls_; }
    size_t bufferedBytes() const { return callBytes_; }

    // ---- scene and lobby bookkeeping ----
    std::string scene;
    bool listed = false;  // the lobby currently shows this room
    bool bufferFullLogged = false;

private:
    struct Object {
        int viewId;
        int owner;
    };
    void EraseBufferedIf(bool (*match)(const Buffered&, int), int key);
    void EvictOldestCallOf(int actor);

    std::string name_;
    bool isOpen_;
    bool isVisible_;
    int maxPlayers_;
    int nextActor_ = 1;
    std::vector<Member> members_;  // ascending actor numbers
    std::vector<Object> objects_;
    std::vector<Buffered> buffered_;
    size_t calls_ = 0;
    size_t callBytes_ = 0;
};

}  // namespace smk
