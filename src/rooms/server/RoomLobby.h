#pragma once
// The default lobby: who is in it, and which rooms changed since its members were last told.
#include <string>
#include <unordered_set>
#include <vector>

namespace smk {

struct ServerSession;

class RoomLobby {
public:
    void Add(ServerSession* s);
    void Remove(ServerSession* s);
    const std::vector<ServerSession*>& members() const { return members_; }

    void MarkDirty(const std::string& roomName);
    bool HasDirty() const { return !dirty_.empty(); }
    // The changed rooms in the order they first changed; clears the set.
    std::vector<std::string> TakeDirty();

private:
    std::vector<ServerSession*> members_;
    std::vector<std::string> dirty_;
    std::unordered_set<std::string> dirtySet_;
};

}  // namespace smk
