/*
 * Starts a server on loopback, connects clients to it by nickname and records the events those
 * clients raise, so a test can check what each player was told. Connect makes a client, attaches
 * its Recorder and waits for the connection; InRoom and Created build on it and then wait for the
 * room. Every wait goes through PumpUntil, which pumps all the kit's clients, so earlier ones keep
 * running while a new one joins. A failed step is reported with EXPECT and the client is still
 * returned, so the test carries on after it.
 */
#pragma once
// A real room server on loopback and a few real clients, pumped together until something has
// happened (or a generous deadline passes, which fails the test).
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "rooms/EmbeddedRoomServer.h"
#include "rooms/client/EnetRoomClient.h"

namespace smk::testing {

inline constexpr std::chrono::seconds kDeadline{10};

// Everything a client was told, in order, as short lines ("joined Alpha", "rpc 1 Hello").
struct Recorder {
    // Holds the textual events in one list, so their order across event kinds can be checked; the
    // vectors below keep the full data where a line would lose it.
    std::vector<std::string> lines;
    std::vector<RoomRpc> rpcs;
    std::vector<std::vector<RoomInfo>> listUpdates;
    std::vector<JoinFailure> failures;
    std::vector<ObjectStateMessage> states;
    std::vector<DisconnectCause> disconnects;

    // The handlers capture `this`, so the Recorder must stay at one address while the client can
    // raise events. Room lists and object states go only to their own vectors and add no line.
    void Attach(IRoomClient& c) {
        c.connected.Subscribe([this] { lines.push_back("connected"); });
        c.joinedLobby.Subscribe([this] { lines.push_back("joined-lobby"); });
        c.roomListUpdated.Subscribe([this](const std::vector<RoomInfo>& r) { listUpdates.push_back(r); });
        c.createdRoom.Subscribe([this](const RoomInfo& r) { lines.push_back("created " + r.name); });
        c.joinedRoom.Subscribe([this](const RoomInfo& r) { lines.push_back("joined " + r.name); });
        // A failure is kept twice: whole for checks on its fields, and as a line that shows where
        // it fell among the other events.
        c.joinFailed.Subscribe([this](const JoinFailure& f) {
            failures.push_back(f);
            lines.push_back(std::string("failed ") + ToText(f.reason));
        });
        c.leftRoom.Subscribe([this] { lines.push_back("left-room"); });
        c.playerEntered.Subscribe([this](const RoomPlayer& p) { lines.push_back("entered " + p.nickname); });
        c.playerLeft.Subscribe([this](const RoomPlayer& p) { lines.push_back("left " + p.nickname); });
        c.masterSwitched.Subscribe([this](const RoomPlayer& p) { lines.push_back("master " + p.nickname); });
        c.rpcReceived.Subscribe([this](const RoomRpc& r) {
            rpcs.push_back(r);
            lines.push_back("rpc " + std::to_string(r.senderActor) + " " + r.method);
        });
        c.objectInstantiated.Subscribe([this](const NetworkObjectInfo& o) {
            lines.push_back("object " + std::to_string(o.viewId) + " " + o.templateName);
        });
        c.objectDestroyed.Subscribe([this](const NetworkObjectInfo& o) {
            lines.push_back("destroyed " + std::to_string(o.viewId));
        });
        c.stateReceived.Subscribe([this](const ObjectStateMessage& s) { states.push_back(s); });
        c.sceneLoadRequested.Subscribe([this](const std::string& s) { lines.push_back("scene " + s); });
        c.disconnected.Subscribe([this](DisconnectCause d) {
            disconnects.push_back(d);
            lines.push_back(std::string("disconnected ") + ToText(d));
        });
    }
    // Matches the whole line, so "joined Al" does not find "joined Alpha".
    bool Has(const std::string& line) const {
        for (const auto& l : lines)
            if (l == line) return true;
        return false;
    }
    int Count(const std::string& line) const {
        int n = 0;
        for (const auto& l : lines) n += l == line ? 1 : 0;
        return n;
    }
};

struct TestClient {
    std::unique_ptr<EnetRoomClient> client;
    Recorder seen;
    // Lets a test write `host->SendRpc(...)` for the client and `host.seen` for its record.
    EnetRoomClient* operator->() { return client.get(); }
    EnetRoomClient& operator*() { return *client; }
};

class RoomTestKit {
public:
    // The start result is checked with EXPECT because gtest's ASSERT macros return from the
    // function, which a constructor does not allow.
    explicit RoomTestKit(RoomServerConfig config = EmbeddedRoomServer::LoopbackConfig()) : server_(config) {
        std::string error;
        started_ = server_.Start(&error);
        EXPECT_TRUE(started_) << error;
    }

    EmbeddedRoomServer& server() { return server_; }

    // A client connected under `nickname` (not yet in the lobby).
    TestClient& Connect(const std::string& nickname) {
        auto c = std::make_unique<TestClient>();
        c->client = std::make_unique<EnetRoomClient>(server_.ConnectSettings(nickname));
        // Attached before connecting, so that the "connected" event cannot be missed.
        c->seen.Attach(*c->client);
        EXPECT_TRUE(c->client->ConnectUsingSettings());
        // Taken before the move; it stays valid because the vector owns pointers, and its growth
        // moves those and not the clients.
        TestClient& ref = *c;
        clients_.push_back(std::move(c));
        EXPECT_TRUE(PumpUntil([&] { return ref->IsConnected(); })) << nickname << " did not connect";
        return ref;
    }

    // A connected client that has entered the room (creating it when needed).
    TestClient& InRoom(const std::string& nickname, const std::string& room, int maxPlayers = 0) {
        TestClient& c = Connect(nickname);
        EXPECT_TRUE(c->JoinOrCreateRoom(room, RoomOptions{true, true, maxPlayers}));
        EXPECT_TRUE(PumpUntil([&] { return c->InRoom(); })) << nickname << " did not enter " << room;
        return c;
    }

    // A connected client that has created the room `room` with `options` and entered it.
    TestClient& Created(const std::string& nickname, const std::string& room, const RoomOptions& options) {
        TestClient& c = Connect(nickname);
        EXPECT_TRUE(c->CreateRoom(room, options));
        EXPECT_TRUE(PumpUntil([&] { return c->InRoom(); })) << nickname << " did not create " << room;
        return c;
    }

    void PumpAll() {
        for (auto& c : clients_) c->client->Pump();
    }

    // Pumps every client until `done` holds; false when the deadline passed first.
    bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds deadline = kDeadline) {
        // Measured on the steady clock, so a change of the system time neither shortens nor
        // stretches the wait.
        const auto until = std::chrono::steady_clock::now() + deadline;
        while (std::chrono::steady_clock::now() < until) {
            // Pumps before asking, so `done` sees the effect of this round. A `done` that is
            // always false makes this a plain timed pump.
            PumpAll();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // One last look, for a condition that came true during the final sleep.
        return done();
    }

private:
    // Declared before the clients, so it is destroyed after them.
    EmbeddedRoomServer server_;
    bool started_ = false;
    std::vector<std::unique_ptr<TestClient>> clients_;
};

// The room called `name` in a lobby list, or null.
inline const RoomInfo* FindRoom(const std::vector<RoomInfo>& list, const std::string& name) {
    // The result points into `list`, so it must not outlive it or be taken from a temporary.
    for (const auto& r : list)
        if (r.name == name) return &r;
    return nullptr;
}

}  // namespace smk::testing
