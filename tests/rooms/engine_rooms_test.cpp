// The room service inside real engines: the headless runner's room verbs, networked objects
// built from templates on every machine, calls reaching their NetworkView, and the room's scene.
#include <gtest/gtest.h>

#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/net/rooms/RoomObjects.h"
#include "engine/resources/Resources.h"
#include "engine/script/ScriptRunner.h"
#include "rooms/EmbeddedRoomServer.h"
#include "rooms/RoomClientSetup.h"
#include "rooms/RoomVerbs.h"

namespace smk {
namespace {

EngineOptions Quiet() {
    EngineOptions o;
    o.logToStderr = false;
    return o;
}

// One complete game in the test's process: its own engine, a runner driving it, and the stream
// that collects the runner's lines. The order of the fields matters, because `runner` is built
// from `engine` and `out` and must be destroyed before them.
struct Player {
    Engine engine{Quiet()};
    std::ostringstream out;
    ScriptRunner runner{engine, out};
    // Each Player registers the same template and scene under the same names, so a car or scene
    // that one game asks for by name can be built in another. The template's key is Cars/Test but
    // the object it makes is named TestCar, and it is that name the tests look for on the far
    // side.
    Player() {
        AddRoomVerbs(runner, engine);
        Resources::Of(engine).RegisterTemplate("Cars/Test", [](Engine& e, GameObject* parent) {
            return e.CreateObject("TestCar", parent);
        });
        engine.scenes().Register("Online", 5, [](Engine& e) { e.CreateObject("OnlineGround"); });
    }
    // Gives back the runner's code: 0 when the script passed, 2 in the tests where a verb refuses
    // its arguments. `out` is not emptied between calls, so a search in it also sees the lines of
    // earlier scripts.
    int Run(const std::string& script) { return runner.RunText(script); }
    // Dereferences the service without a check, so RoomObjects must already be among the engine's
    // services. The tests call this only after a script has brought the game into a room.
    RoomObjects& objects() { return *engine.services().Get<RoomObjects>(); }
};

// The scripts take turns: the guest connects, joins and sends while no host script is running, and
// the host catches up in its next Run. That is why the host's later scripts wait for a player or a
// call before they expect anything.
TEST(RoomVerbs, TwoGamesMeetInARoomThroughTheRunner) {
    Player host;
    ASSERT_EQ(host.Run("room-host 0\n"
                       "room-connect-local Ann\n"
                       "room-create \"Ann's Room/Elite\" 4\n"
                       "expect room-name == \"Ann's Room/Elite\"\n"
                       "expect room-is-master == true\n"),
              0)
        << host.out.str();
    // The host asked for port 0, which lets the system choose, so the real number has to be read
    // back after room-host and before the guest's script is put together.
    const int port = host.engine.services().Get<EmbeddedRoomServer>()->port();

    Player guest;
    // Each call argument carries its type before the first colon, so s:12:00 is the string 12:00.
    // The quotes enclose the prefix as well as the text, which keeps "s:hello there" one argument
    // in spite of its space.
    ASSERT_EQ(guest.Run("room-connect 127.0.0.1 " + std::to_string(port) + " Bob\n"
                        "room-lobby\n"
                        "expect room-list contains Ann\n"
                        "room-join \"Ann's Room/Elite\"\n"
                        "expect room-players == 2\n"
                        "expect room-master == Ann\n"
                        "expect room-actor == 2\n"
                        "room-rpc 3 ChatLine Others b:false \"s:hello there\" s:12:00 s:Bob i:2\n"),
              0)
        << guest.out.str();

    // The text of the last call begins with the sender's actor number, 2 for Bob as the second to
    // enter, followed by the values in the typed form they were sent in, without the quotes.
    ASSERT_EQ(host.Run("room-wait-players 2\n"
                       "expect room-player-names == Ann,Bob\n"
                       "room-wait-rpc ChatLine\n"
                       "expect room-rpc-last ChatLine == \"from 2 b:false s:hello there s:12:00 s:Bob i:2\"\n"),
              0)
        << host.out.str();

    ASSERT_EQ(guest.Run("room-leave\nexpect room-in-room == false\n"), 0) << guest.out.str();
    // A call to All also comes back to its sender, so waiting for Ping is a round trip through the
    // server. It gives Bob's leave time to arrive before the players are counted, with no fixed
    // delay.
    ASSERT_EQ(host.Run("room-rpc 3 Ping All\nroom-wait-rpc Ping\nexpect room-players == 1\n"), 0) << host.out.str();
    // A failed line stops the script (and the runner keeps its failing exit code).
    EXPECT_NE(guest.Run("room-join Nowhere\n"), 0);
    EXPECT_NE(guest.out.str().find("room not found"), std::string::npos);
}

TEST(RoomVerbs, ANicknameWithBytesThatAreNotUtf8IsCleanedForThePeersAndTheRunnersLines) {
    Player host;
    ASSERT_EQ(host.Run("room-host 0\nroom-connect-local Ann\nroom-create Garbled 4\n"), 0) << host.out.str();
    const int port = host.engine.services().Get<EmbeddedRoomServer>()->port();
    Player guest;
    // Bob's name typed in Latin-1 (0xF6 is o-umlaut there), with a cut sequence at the end.
    ASSERT_EQ(guest.Run("room-connect 127.0.0.1 " + std::to_string(port) + " \"B\xF6" "b\xE2\x82\"\n"
                        "room-join Garbled\n"),
              0)
        << guest.out.str();
    // The peers' copy of the name loses the bad bytes altogether, leaving Bb, whereas the guest's
    // own runner marks them.
    ASSERT_EQ(host.Run("room-wait-players 2\nexpect room-player-names == Ann,Bb\nroom-player-names\n"), 0)
        << host.out.str();
    // Every output line has to be JSON by itself. The parser rejects invalid UTF-8 inside strings,
    // so a raw byte of the name that leaked into either game's output would fail here.
    for (Player* p : {&host, &guest}) {
        std::istringstream lines(p->out.str());
        for (std::string line; std::getline(lines, line);)
            EXPECT_TRUE(nlohmann::json::accept(line)) << line;
    }
    // EF BF BD is U+FFFD, the replacement character. It is expected twice: once for F6 and once
    // for the cut pair E2 82.
    EXPECT_NE(guest.out.str().find("B\xEF\xBF\xBD" "b\xEF\xBF\xBD"), std::string::npos)
        << "the runner echoes the name it was given with each bad sequence marked";
}

TEST(RoomVerbs, PropertiesAndARandomJoinThroughTheRunner) {
    Player host;
    // Ann sets her level before the room exists, and the guest later reads it from player 1, so a
    // player's properties must follow the player into a room. The waits give property changes time
    // to travel.
    ASSERT_EQ(host.Run("room-host 0\n"
                       "room-connect-local Ann\n"
                       "room-set-property level i:12\n"
                       "room-create Drifters 4\n"
                       "room-set-room-property mode s:drift\n"
                       "wait 0.3s\n"
                       "expect room-property mode == s:drift\n"),
              0)
        << host.out.str();
    const int port = host.engine.services().Get<EmbeddedRoomServer>()->port();
    Player guest;
    // The random join is filtered by a room property, so the host's script must have set mode to
    // drift before this one runs.
    ASSERT_EQ(guest.Run("room-connect 127.0.0.1 " + std::to_string(port) + " Bob\n"
                        "room-set-property car s:Sport\n"
                        "room-join-random mode s:drift\n"
                        "expect room-name == Drifters\n"
                        "wait 0.3s\n"
                        "expect room-player-property 1 level == i:12\n"
                        "expect room-property mode == s:drift\n"),
              0)
        << guest.out.str();
    ASSERT_EQ(host.Run("room-wait-players 2\nwait 0.3s\nexpect room-player-property 2 car == s:Sport\n"), 0)
        << host.out.str();
    EXPECT_EQ(guest.Run("room-set-property car v:1,2,3\n"), 2) << "a vector is no property";
}

TEST(RoomVerbs, BadArgumentsAreRefusedWithAReason) {
    Player p;
    // Ports end at 65535, so 99999 is refused before there is any server.
    EXPECT_EQ(p.Run("room-host 99999\n"), 2);
    EXPECT_NE(p.out.str().find("port"), std::string::npos);
    Player q;
    ASSERT_EQ(q.Run("room-host 0\nroom-connect-local Ann\nroom-create R\n"), 0) << q.out.str();
    // Each script breaks one rule: Sideways is no target, x is no type prefix, and 1.5 is not a
    // whole number. The room is set up first so that the lack of one cannot be the cause.
    EXPECT_EQ(q.Run("room-rpc 3 M Sideways\n"), 2);
    EXPECT_EQ(q.Run("room-rpc 3 M All x:1\n"), 2);
    EXPECT_EQ(q.Run("room-rpc 3 M All i:1.5\n"), 2);
}

TEST(RoomObjectsInEngines, ACarBuiltHereIsBuiltThereAndHearsItsCalls) {
    Player host;
    ASSERT_EQ(host.Run("room-host 0\nroom-connect-local Ann\nroom-create Cars 4\n"), 0) << host.out.str();
    const int port = host.engine.services().Get<EmbeddedRoomServer>()->port();
    Player guest;
    ASSERT_EQ(guest.Run("room-connect 127.0.0.1 " + std::to_string(port) + " Bob\nroom-join Cars\n"), 0);

    GameObject* car = host.objects().Instantiate("Cars/Test", {1, 2, 3}, Quaternion());
    ASSERT_NE(car, nullptr);
    auto* view = car->GetComponent<NetworkView>();
    ASSERT_NE(view, nullptr);
    // The first object of actor 1 gets view id 1001, and the guest finds its own copy under that
    // same number.
    EXPECT_EQ(view->viewId, 1001);
    EXPECT_TRUE(view->IsMine());
    std::vector<std::string> liveries;
    // The handler must be in place before the call is sent. It reads the first parameter with
    // std::get, which throws if the value is not a string.
    view->On("RPC_ApplyCarBodyCustomization", [&](const RoomRpc& r) { liveries.push_back(std::get<std::string>(r.params[0])); });
    // Sending does not run the handler on the spot. The owner hears the call when it comes back
    // from the server, in the room-wait-rpc further down, so "red" is recorded once.
    ASSERT_TRUE(view->Rpc("RPC_ApplyCarBodyCustomization", RpcTarget::AllBuffered, {std::string("red")}));
    ASSERT_EQ(host.Run("step 1f\n"), 0);  // the frame's pump sends what was asked

    // The car was sent before the call, so once the guest has heard the call its copy of the car
    // must exist and can be looked up.
    ASSERT_EQ(guest.Run("room-wait-rpc RPC_ApplyCarBodyCustomization\n"), 0) << guest.out.str();
    NetworkView* there = guest.objects().FindView(1001);
    ASSERT_NE(there, nullptr);
    EXPECT_FALSE(there->IsMine());
    EXPECT_EQ(there->ownerActor, 1);
    EXPECT_EQ(there->gameObject().name(), "TestCar");
    EXPECT_EQ(there->transform().position().y, 2.f);

    ASSERT_EQ(host.Run("room-wait-rpc RPC_ApplyCarBodyCustomization\n"), 0);
    EXPECT_EQ(liveries, std::vector<std::string>{"red"}) << "the owner's copy is styled by the echoed call";

    // A Ref turns false when its object is gone, so it can still be asked after the destroy, when
    // the plain pointer `there` may no longer be used.
    Ref<GameObject> remote(&there->gameObject());
    ASSERT_TRUE(host.objects().Destroy(car));
    ASSERT_EQ(host.Run("step 1f\n"), 0);
    // The guest's own Marker comes back to it after the destroy that the host sent earlier, so
    // hearing it means the removal has been handled.
    ASSERT_EQ(guest.Run("room-rpc 3 Marker All\nroom-wait-rpc Marker\n"), 0);
    EXPECT_FALSE(remote) << "the owner's destroy removes the car everywhere";
}

TEST(RoomObjectsInEngines, ACallThatChangesACarCountsOnlyFromItsOwner) {
    Player host;
    ASSERT_EQ(host.Run("room-host 0\nroom-connect-local Ann\nroom-create Owners 4\n"), 0) << host.out.str();
    const int port = host.engine.services().Get<EmbeddedRoomServer>()->port();
    Player guest;
    ASSERT_EQ(guest.Run("room-connect 127.0.0.1 " + std::to_string(port) + " Bob\nroom-join Owners\n"), 0);
    GameObject* car = host.objects().Instantiate("Cars/Test", {}, Quaternion());
    ASSERT_NE(car, nullptr);
    auto* view = car->GetComponent<NetworkView>();
    std::vector<std::pair<int, bool>> heard;  // sender, counted
    view->On("RPC_SetHighBeam", [&](const RoomRpc& r) { heard.emplace_back(r.senderActor, view->IsFromOwner(r)); });
    ASSERT_EQ(host.Run("step 1f\n"), 0);
    ASSERT_EQ(guest.Run("room-wait-players 2\nroom-rpc 1001 RPC_SetHighBeam All b:true\n"), 0) << guest.out.str();
    ASSERT_EQ(host.Run("room-wait-rpc RPC_SetHighBeam\n"), 0) << host.out.str();
    ASSERT_TRUE(view->Rpc("RPC_SetHighBeam", RpcTarget::All, {true}));
    ASSERT_EQ(host.Run("room-wait-rpc RPC_SetHighBeam 2\n"), 0) << host.out.str();
    // Bob's call from actor 2 is delivered just like the owner's. Nothing filters it on the way,
    // so a handler that changes the car has to ask IsFromOwner itself.
    EXPECT_EQ(heard, (std::vector<std::pair<int, bool>>{{2, false}, {1, true}}));
    // A scene object has no owner: nobody's call counts as its owner's.
    NetworkView scene;
    // The sender in this call is 0, a number no player in the room has, and it must not pass as a
    // match for a view that nobody owns.
    scene.viewId = 3;
    EXPECT_FALSE(scene.IsFromOwner(RoomRpc{3, "RPC_SetHighBeam", {}, 0}));
}

TEST(RoomObjectsInEngines, TheRoomsSceneLoadsInEveryGameBeforeItsObjectsArrive) {
    Player host;
    // The host waits for the scene before building the car, since loading a scene clears away what
    // was built before it.
    ASSERT_EQ(host.Run("room-host 0\nroom-connect-local Ann\nroom-create Scene 4\nroom-load Online\n"
                       "room-wait-scene Online\n"),
              0)
        << host.out.str();
    GameObject* car = host.objects().Instantiate("Cars/Test", {}, Quaternion());
    ASSERT_NE(car, nullptr);
    ASSERT_EQ(host.Run("step 1f\n"), 0);

    const int port = host.engine.services().Get<EmbeddedRoomServer>()->port();
    Player late;
    ASSERT_EQ(late.Run("room-connect 127.0.0.1 " + std::to_string(port) + " Late\nroom-join Scene\n"), 0);
    // Marker is not buffered, so the host must see the second player before sending it. When it
    // arrives, the scene and the car, which the room had earlier, must already be in place.
    ASSERT_EQ(host.Run("room-wait-players 2\nroom-rpc 3 Marker All\n"), 0);
    ASSERT_EQ(late.Run("room-wait-rpc Marker\n"), 0) << late.out.str();
    EXPECT_EQ(late.engine.scenes().activeSceneName(), "Online");
    ASSERT_NE(late.objects().FindView(1001), nullptr) << "the car was built after the scene, so it survived the load";
    EXPECT_TRUE(late.engine.Find("OnlineGround"));
}

}  // namespace
}  // namespace smk
