/*
 * Registers script commands that drive a room client and queries that read it back, so a script
 * can host, connect, join, call and check without a display. The handlers share one VerbState,
 * which finds or installs the client on first use and records received calls and join failures. A
 * command that needs the server's answer sends its request, then runs engine frames until the
 * client's state shows the result or time runs out. Commands return empty text for success and a
 * message for failure. Queries run no frames, so a script has to wait for a change before it reads
 * it.
 */
#include "rooms/RoomVerbs.h"

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <variant>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/script/ScriptRunner.h"
#include "engine/script/ScriptValues.h"
#include "rooms/EmbeddedRoomServer.h"
#include "rooms/RoomClientSetup.h"
#include "rooms/RpcArgText.h"
#include "rooms/server/RoomServerConfig.h"

namespace smk {

namespace {
using Args = ScriptRunner::Args;
using Answer = ScriptRunner::Answer;
// Real time for one wait, not engine time. With at least 2 ms of sleep between frames, a wait runs
// at most about 5000 frames.
constexpr std::chrono::seconds kWaitLimit{10};
constexpr std::chrono::milliseconds kWaitPause{2};
constexpr const char* kNoRoom = "not in a room";

// What the verbs remember between lines: the calls received, by method.
struct VerbState {
    // Both are references, so the engine and the runner have to outlive the handlers that share
    // this state.
    Engine& engine;
    ScriptRunner& runner;
    // Nothing here removes entries, so counts run on across rooms and reconnects.
    std::map<std::string, std::vector<RoomRpc>> rpcs;
    bool subscribed = false;
    std::string lastFailure;

    // Installs a client with default settings if the engine has none yet, so a verb can be the
    // first to touch rooms. The callbacks are attached here too, which is why verbs reach the
    // client through this method.
    IRoomClient& Client() {
        auto* objects = engine.services().Get<RoomObjects>();
        if (!objects) {
            RoomConnectSettings defaults;
            defaults.port = RoomServerConfig::kDefaultPort;
            objects = InstallRoomClient(engine, defaults).get();
        }
        IRoomClient& c = objects->client();
        // Without this flag a second call would subscribe again and one received call would be
        // stored twice. The callbacks hold a plain `this`, so the state must stay at one address
        // while they can fire.
        if (!subscribed) {
            subscribed = true;
            c.rpcReceived.Subscribe([this](const RoomRpc& r) { rpcs[r.method].push_back(r); });
            c.joinFailed.Subscribe([this](const JoinFailure& f) {
                lastFailure = std::string("could not enter '") + f.roomName + "': " + ToText(f.reason);
            });
        }
        return c;
    }

    // Runs frames until `done` holds; the room is served by real sockets, so real time passes too.
    bool WaitFor(const std::function<bool()>& done) {
        const auto until = std::chrono::steady_clock::now() + kWaitLimit;
        // The condition is tested before the clock: one that already holds returns true without
        // running a frame, and one that comes true in the last frame still counts.
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            // The frame pumps the client, which is what changes the state `done` looks at.
            // Sleeping alone would wait for nothing.
            engine.Frame(runner.frameSeconds());
            std::this_thread::sleep_for(kWaitPause);
        }
        return true;
    }

    // Shared by the verbs that enter a room. `request` runs before this returns, so callers may
    // capture their locals by reference.
    std::string EnterRoom(const std::function<bool(IRoomClient&)>& request) {
        IRoomClient& c = Client();
        // Has to come before the request: a refusal left from an earlier attempt would end the
        // wait below at once and be reported as this one's.
        lastFailure.clear();
        if (!request(c)) return "the room request could not be sent (not connected, or already in a room)";
        // Either outcome ends the wait, so a refusal is reported when it arrives and not after the
        // full ten seconds.
        if (!WaitFor([&] { return c.InRoom() || !lastFailure.empty(); })) return "no answer from the room server";
        return c.InRoom() ? "" : lastFailure;
    }
};

// Reads ports, view ids, actor numbers and counts. The round trip through an integer drops the
// fraction, so 2.5 becomes 2, differs and is refused; 65535 passes and 65536 does not.
std::optional<int> WholeNumber(const std::string& text) {
    auto v = ParseNumber(text);
    if (!v || *v != static_cast<double>(static_cast<long long>(*v)) || *v < 0 || *v > 65535) return std::nullopt;
    return static_cast<int>(*v);
}

// `maxAt` is the index of the optional player limit, and the visibility word follows it. For
// room-create with the arguments den 4 hidden, maxAt is 1, so a[1] gives 4 and a[2] hides the
// room. A limit that is not a whole number becomes 0, and a word other than hidden leaves the room
// visible.
RoomOptions OptionsFrom(const Args& a, size_t maxAt) {
    RoomOptions o;
    if (a.size() > maxAt) o.maxPlayers = WholeNumber(a[maxAt]).value_or(0);
    if (a.size() > maxAt + 1) o.isVisible = a[maxAt + 1] != "hidden";
    return o;
}

std::string Joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& p : parts) out += (out.empty() ? "" : ",") + p;
    return out;
}

// The number beside a verb's name covers the arguments its handler indexes without a check;
// optional ones beyond it are tested against a.size() first. Keep the two in step when adding a
// verb.
void AddConnectionVerbs(ScriptRunner& runner, const std::shared_ptr<VerbState>& st) {
    runner.AddCommand("room-host", 0, [st](const Args& a) -> std::string {
        // No argument means port 0, while an unreadable one is an error. The query room-port tells
        // which port the server has.
        const auto port = a.empty() ? std::optional<int>(0) : WholeNumber(a[0]);
        if (!port) return "the port is a whole number from 0 to 65535";
        return StartLocalRoomServer(st->engine, static_cast<uint16_t>(*port)) ? "" : "the room server could not listen";
    });
    // Held by value in both connect verbs, so it keeps the shared state alive. If the client is
    // already connected, the given settings are not used and the verb succeeds at once.
    auto connect = [st](RoomConnectSettings s) -> std::string {
        IRoomClient& c = st->Client();
        if (!c.IsConnected() && !c.Connect(s)) return "could not start connecting to " + s.address;
        if (!st->WaitFor([&] { return c.IsConnected(); })) return "could not connect to " + s.address;
        return {};
    };
    runner.AddCommand("room-connect", 2, [connect](const Args& a) -> std::string {
        auto port = WholeNumber(a[1]);
        if (!port) return "the port is a whole number from 0 to 65535";
        return connect(RoomConnectSettings{a[0], static_cast<uint16_t>(*port), a.size() > 2 ? a[2] : "", ""});
    });
    runner.AddCommand("room-connect-local", 0, [st, connect](const Args& a) -> std::string {
        auto* server = st->engine.services().Get<EmbeddedRoomServer>();
        if (!server) return "no local room server (room-host first)";
        // The server supplies the address and port, so a script need not know which port was
        // taken.
        return connect(server->ConnectSettings(a.empty() ? "" : a[0]));
    });
    runner.AddCommand("room-nickname", 1, [st](const Args& a) -> std::string {
        st->Client().SetNickname(a[0]);
        return {};
    });
    runner.AddCommand("room-disconnect", 0, [st](const Args&) -> std::string {
        st->Client().Disconnect();
        return {};
    });
    runner.AddCommand("room-lobby", 0, [st](const Args&) -> std::string {
        IRoomClient& c = st->Client();
        // Already being in the lobby counts as success: no request is sent and the wait below ends
        // at once.
        if (!c.InLobby() && !c.JoinLobby()) return "cannot join the lobby now";
        return st->WaitFor([&] { return c.InLobby(); }) ? "" : "the lobby did not answer";
    });
}

void AddRoomCommands(ScriptRunner& runner, const std::shared_ptr<VerbState>& st) {
    runner.AddCommand("room-create", 1, [st](const Args& a) -> std::string {
        return st->EnterRoom([&](IRoomClient& c) { return c.CreateRoom(a[0], OptionsFrom(a, 1)); });
    });
    runner.AddCommand("room-join", 1, [st](const Args& a) -> std::string {
        return st->EnterRoom([&](IRoomClient& c) { return c.JoinRoom(a[0]); });
    });
    runner.AddCommand("room-join-or-create", 1, [st](const Args& a) -> std::string {
        return st->EnterRoom([&](IRoomClient& c) { return c.JoinOrCreateRoom(a[0], OptionsFrom(a, 1)); });
    });
    runner.AddCommand("room-leave", 0, [st](const Args&) -> std::string {
        IRoomClient& c = st->Client();
        if (!c.LeaveRoom()) return kNoRoom;
        // The client stays in the room until the leave is processed, so returning earlier would
        // let the next line still see the old room.
        return st->WaitFor([&] { return !c.InRoom(); }) ? "" : "the server did not confirm the leave";
    });
    runner.AddCommand("room-load", 1, [st](const Args& a) -> std::string {
        if (!st->Client().LoadSceneForRoom(a[0])) return kNoRoom;
        // One frame lets the request go out, but the scene may load later; room-wait-scene waits
        // for that.
        st->engine.Frame(st->runner.frameSeconds());
        return {};
    });
    runner.AddCommand("room-rpc", 3, [st](const Args& a) -> std::string {
        auto view = WholeNumber(a[0]);
        auto target = ParseRpcTarget(a[2]);
        if (!view || *view < 1) return "the view id is a whole number from 1";
        if (!target) return "the target is All, Others, AllBuffered or OthersBuffered";
        std::vector<RpcValue> params;
        // Parameters start after view, method and target: for 1 Hit All i:5 the only one is a[3].
        // They are parsed before anything is sent, so one bad parameter means no call goes out.
        for (size_t i = 3; i < a.size(); ++i) {
            auto v = ParseRpcArg(a[i]);
            if (!v) return "'" + a[i] + "' is not a parameter like i:1, f:0.5, b:true, s:text, v:1,2,3 or q:0,0,0,1";
            params.push_back(*v);
        }
        if (!st->Client().SendRpc(*view, a[1], *target, std::move(params))) return "the call could not be sent";
        st->engine.Frame(st->runner.frameSeconds());  // the frame's pump sends it
        return {};
    });
    runner.AddCommand("room-wait-players", 1, [st](const Args& a) -> std::string {
        auto n = WholeNumber(a[0]);
        if (!n) return "the count is a whole number";
        IRoomClient& c = st->Client();
        // More players than asked also satisfies the wait. The count is cast to int so that both
        // sides of the comparison are signed.
        return st->WaitFor([&] { return c.InRoom() && static_cast<int>(c.Players().size()) >= *n; })
                   ? ""
                   : "the room did not reach " + a[0] + " players";
    });
    runner.AddCommand("room-wait-scene", 1, [st](const Args& a) -> std::string {
        return st->WaitFor([&] { return st->engine.scenes().activeSceneName() == a[0]; }) ? ""
                                                                                         : "the scene " + a[0] + " did not load";
    });
    runner.AddCommand("room-wait-rpc", 1, [st](const Args& a) -> std::string {
        // A missing or unreadable count means 1. It is compared with the total received so far,
        // not with new arrivals: if two calls came earlier, waiting for 2 returns at once.
        const size_t n = a.size() > 1 ? static_cast<size_t>(WholeNumber(a[1]).value_or(1)) : 1;
        // Called for its side effect: if no verb has used the client yet, this subscribes to
        // calls, without which the wait could not see one.
        st->Client();
        return st->WaitFor([&] { return st->rpcs[a[0]].size() >= n; }) ? "" : "no call " + a[0] + " arrived";
    });
}

void AddRoomQueries(ScriptRunner& runner, const std::shared_ptr<VerbState>& st) {
    runner.AddQuery("room-connected", 0, [st](const Args&) { return Answer::Of(st->Client().IsConnected()); });
    runner.AddQuery("room-in-room", 0, [st](const Args&) { return Answer::Of(st->Client().InRoom()); });
    runner.AddQuery("room-name", 0, [st](const Args&) -> Answer {
        const RoomInfo* r = st->Client().CurrentRoom();
        return r ? Answer::Of(r->name) : Answer::Fail(kNoRoom);
    });
    runner.AddQuery("room-players", 0, [st](const Args&) {
        return Answer::Of(static_cast<long long>(st->Client().Players().size()));
    });
    runner.AddQuery("room-player-names", 0, [st](const Args&) {
        std::vector<std::string> names;
        for (const auto& p : st->Client().Players()) names.push_back(p.nickname);
        return Answer::Of(Joined(names));
    });
    runner.AddQuery("room-master", 0, [st](const Args&) -> Answer {
        IRoomClient& c = st->Client();
        // The lookup finds no player when there is no room, which becomes the failure below.
        auto master = c.FindPlayer(c.MasterActorNumber());
        return master ? Answer::Of(master->nickname) : Answer::Fail(kNoRoom);
    });
    runner.AddQuery("room-is-master", 0, [st](const Args&) { return Answer::Of(st->Client().IsMasterClient()); });
    runner.AddQuery("room-actor", 0, [st](const Args&) {
        return Answer::Of(static_cast<long long>(st->Client().LocalActorNumber()));
    });
    runner.AddQuery("room-list", 0, [st](const Args&) {
        std::vector<std::string> names;
        for (const auto& r : st->Client().RoomList()) names.push_back(r.name);
        return Answer::Of(Joined(names));
    });
    runner.AddQuery("room-objects", 0, [st](const Args&) {
        return Answer::Of(static_cast<long long>(st->Client().Objects().size()));
    });
    runner.AddQuery("room-port", 0, [st](const Args&) -> Answer {
        auto* server = st->engine.services().Get<EmbeddedRoomServer>();
        return server ? Answer::Of(static_cast<long long>(server->port())) : Answer::Fail("no local room server");
    });
    runner.AddQuery("room-rpc-count", 1, [st](const Args& a) {
        // Looking up a method not yet received adds an empty list, so the answer is 0 and not a
        // failure.
        return Answer::Of(static_cast<long long>(st->rpcs[a[0]].size()));
    });
    runner.AddQuery("room-rpc-last", 1, [st](const Args& a) -> Answer {
        const auto& calls = st->rpcs[a[0]];
        if (calls.empty()) return Answer::Fail("no call " + a[0] + " received");
        // A call from actor 2 with the parameters 5 and true reads: from 2 i:5 b:true.
        std::string text = "from " + std::to_string(calls.back().senderActor);
        for (const auto& p : calls.back().params) text += " " + RpcArgToText(p);
        return Answer::Of(text);
    });
}

// A property's value as text: b:true, i:42, f:1.5 or s:text.
std::optional<PropertyValue> ParseProperty(const std::string& text) {
    auto v = ParseRpcArg(text);
    if (!v) return std::nullopt;
    return std::visit(
        [](const auto& x) -> std::optional<PropertyValue> {
            using T = std::decay_t<decltype(x)>;
            // Vectors and quaternions are valid call parameters but not properties, so v:1,2,3
            // parses above and is refused here. The choice is made at compile time, so no
            // PropertyValue is built from those types; decay_t is needed because x is a const
            // reference.
            if constexpr (std::is_same_v<T, Vector3> || std::is_same_v<T, Quaternion>) return std::nullopt;
            else return PropertyValue{x};
        },
        *v);
}

Answer PropertyAnswer(const Properties& props, const std::string& key) {
    auto it = props.find(key);
    if (it == props.end()) return Answer::Fail("no property " + key);
    // Wrapping the value as a call parameter reuses that text form, so an answer such as i:42 can
    // be given back to room-set-property.
    return Answer::Of(std::visit([](const auto& x) { return RpcArgToText(RpcValue{x}); }, it->second));
}

constexpr const char* kNotAProperty = "a property value is like i:1, f:0.5, b:true or s:text";

void AddPropertyVerbs(ScriptRunner& runner, const std::shared_ptr<VerbState>& st) {
    runner.AddCommand("room-set-property", 2, [st](const Args& a) -> std::string {
        auto v = ParseProperty(a[1]);
        if (!v) return kNotAProperty;
        if (!st->Client().SetLocalPlayerProperties({{a[0], *v}})) return "the property is over a cap";
        st->engine.Frame(st->runner.frameSeconds());
        return {};
    });
    runner.AddCommand("room-set-room-property", 2, [st](const Args& a) -> std::string {
        auto v = ParseProperty(a[1]);
        if (!v) return kNotAProperty;
        if (!st->Client().SetRoomCustomProperties({{a[0], *v}})) return "not the master, or over a cap";
        st->engine.Frame(st->runner.frameSeconds());
        return {};
    });
    runner.AddCommand("room-join-random", 2, [st](const Args& a) -> std::string {
        auto v = ParseProperty(a[1]);
        if (!v) return kNotAProperty;
        // The filter holds a single property, given as key and value.
        const RoomFilter filter{{a[0], *v}};
        const bool create = a.size() > 2 && a[2] == "create";
        return st->EnterRoom([&](IRoomClient& c) {
            // The room options follow the word create, hence index 3: in mode i:1 create 4 hidden,
            // the 4 is the limit and hidden is a[4]. The new room is requested with an empty name.
            return create ? c.JoinRandomOrCreateRoom(filter, "", OptionsFrom(a, 3)) : c.JoinRandomRoom(filter);
        });
    });
    runner.AddQuery("room-player-property", 2, [st](const Args& a) -> Answer {
        auto actor = WholeNumber(a[0]);
        // An actor number that cannot be read is treated like one that is not in the room, and the
        // client is not asked.
        auto player = actor ? st->Client().FindPlayer(static_cast<int>(*actor)) : std::nullopt;
        if (!player) return Answer::Fail("no player " + a[0] + " in the room");
        return PropertyAnswer(player->properties, a[1]);
    });
    runner.AddQuery("room-property", 1, [st](const Args& a) -> Answer {
        const RoomInfo* r = st->Client().CurrentRoom();
        return r ? PropertyAnswer(r->properties, a[0]) : Answer::Fail(kNoRoom);
    });
}
}  // namespace

void AddRoomVerbs(ScriptRunner& runner, Engine& engine) {
    // The state is placed on the heap before a verb can run, so the address the client's callbacks
    // capture stays fixed. The handlers share its ownership, which lets a call recorded through
    // one verb be read by another.
    auto st = std::make_shared<VerbState>(VerbState{engine, runner, {}, false, {}});
    AddConnectionVerbs(runner, st);
    AddRoomCommands(runner, st);
    AddRoomQueries(runner, st);
    AddPropertyVerbs(runner, st);
}

}  // namespace smk
