#pragma once
// One room on the server: its options, its members with their actor numbers, the master client,
// the networked objects and the log of buffered events (objects and calls, in the order the
// server received them) that a player who joins later is given.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <optional>

#include "engine/net/rooms/RoomTypes.h"
#include "rooms/protocol/Messages.h"
#include "rooms/server/SharedPacket.h"

namespace smk {

struct ServerSession;

class ServerRoom {
public:
    struct Member {
        int actor;
        ServerSession* session;
    };
    // A member whose connection dropped: its seat, objects and calls wait for it until `since`
    // plus the room's player time-to-live.
    struct Absent {
        int actor;
        wire::Token token;
        std::string nickname;
        std::string userId;
        Properties properties;
        double since;
    };
    struct Buffered {
        int senderActor;
        int viewId;
        bool isObject;  // an object's creation rather than a call
        std::string method;
        SharedPacket packet;  // the message exactly as relayed
    };
    struct Caps {
        size_t maxCalls;
        size_t maxBytes;
        size_t maxCallsPerPlayer;
    };
    enum class BufferResult { Stored, StoredAfterEvicting, RoomFull };

    // `maxTtlMs`: the server's caps on the room's empty and player times-to-live.
    ServerRoom(std::string name, const RoomOptions& options, int maxActorNumber, uint32_t maxEmptyTtlMs,
               uint32_t maxPlayerTtlMs);

    const std::string& name() const { return name_; }
    bool isOpen() const { return isOpen_; }
    bool isVisible() const { return isVisible_; }
    int maxPlayers() const { return maxPlayers_; }
    void SetOpen(bool open) { isOpen_ = open; }
    void SetVisible(bool visible) { isVisible_ = visible; }
    RoomInfo Info() const;
    const Properties& properties() const { return properties_; }
    // Merges the master's changes; false (nothing changes) past the room's cap.
    bool MergeProperties(const Properties& changes);

    // ---- members ----
    // Seats taken: members present and members whose connection dropped.
    int playerCount() const { return static_cast<int>(members_.size() + absent_.size()); }
    int presentCount() const { return static_cast<int>(members_.size()); }
    // Full for this user: the seats held for friends count as taken, except the user's own.
    bool IsFullFor(const std::string& userId) const;
    void SetExpectedUsers(std::vector<std::string> users);
    // The friend took its seat: it is held no longer.
    void ConsumeExpected(const std::string& userId) { std::erase(expected_, userId); }
    const std::vector<std::string>& expectedUsers() const { return expected_; }
    uint32_t emptyTtlMs() const { return emptyTtlMs_; }
    uint32_t playerTtlMs() const { return playerTtlMs_; }
    // Gives the next actor number: 1 for the first member, then counting up; past the highest
    // number the wire carries, the lowest one no member holds.
    int AddMember(ServerSession* session);
    void RemoveMember(int actor);
    // Members in the order they entered.
    const std::vector<Member>& members() const { return members_; }
    ServerSession* FindMember(int actor) const;
    // The member present who has been in the room longest, 0 when none is.
    int master() const { return members_.empty() ? 0 : members_.front().actor; }

    // ---- dropped members ----
    // The member's connection dropped: it waits as absent with its token.
    void Deactivate(int actor, const wire::Token& token, double now);
    // The absent member this token belongs to, taken out of the absent list; empty when none.
    std::optional<Absent> TakeAbsent(const wire::Token& token);
    // Absent members whose time ran out at `now`, taken out of the list.
    std::vector<Absent> ExpireAbsent(double now);
    const std::vector<Absent>& absent() const { return absent_; }
    // Puts a returning member back, last in the order of presence.
    void Reactivate(int actor, ServerSession* session) { members_.push_back({actor, session}); }

    // When the last player went (seconds), so the room goes once its empty time-to-live ran out.
    double emptySince = -1.0;

    // ---- bans (by address, a few per room) ----
    void Ban(uint32_t address);
    bool IsBanned(uint32_t address) const;

    // ---- objects ----
    int OwnerOf(int viewId) const;  // 0 when there is no such object
    size_t ObjectCountOf(int actor) const;
    void AddObject(int viewId, int owner, SharedPacket creation);
    // Removes the object with every buffered event that addresses it.
    void RemoveObject(int viewId);
    size_t objectCount() const { return objects_.size(); }

    // ---- buffered calls ----
    // Each member may keep its share of the room's store (the store divided among the members),
    // so one member cannot push out another's calls. A member over its share loses its own least
    // needed call first: the oldest one that a later call of the same method to the same object
    // replaces, else its oldest.
    BufferResult BufferCall(int senderActor, int viewId, const std::string& method, SharedPacket packet,
                            const Caps& caps);
    // Everything a leaving player left behind: its objects, their calls and its own calls.
    void RemoveEverythingOf(int actor);
    const std::vector<Buffered>& buffered() const { return buffered_; }
    size_t bufferedCalls() const { return calls_; }
    size_t bufferedBytes() const { return callBytes_; }
    // The bytes a joining player is sent from the log.
    size_t logBytes() const;

    // ---- scene and lobby bookkeeping ----
    std::string scene;
    bool listed = false;  // the lobby currently shows this room
    bool bufferFullLogged = false;

private:
    struct Object {
        int viewId;
        int owner;
    };
    struct Holding {
        size_t calls = 0;
        size_t bytes = 0;
    };
    template <class Match>
    void EraseBufferedIf(Match match);
    void Forget(const Buffered& b);
    bool EvictLeastNeededOf(int actor);
    int BiggestHolder() const;
    bool ActorInUse(int actor) const;

    std::string name_;
    Properties properties_;
    std::vector<std::string> expected_;
    uint32_t emptyTtlMs_;
    uint32_t playerTtlMs_;
    std::vector<Absent> absent_;
    bool isOpen_;
    bool isVisible_;
    int maxPlayers_;
    int maxActor_;
    int nextActor_ = 1;
    std::vector<Member> members_;  // in the order they entered
    std::vector<Object> objects_;
    std::vector<Buffered> buffered_;
    std::unordered_map<int, Holding> held_;  // buffered calls per sender
    std::vector<uint32_t> banned_;
    size_t calls_ = 0;
    size_t callBytes_ = 0;
};

}  // namespace smk
