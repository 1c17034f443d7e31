// A car's livery in a room, over the real room server on loopback: the owner's car sends its
// saved livery once as a buffered call to everybody, every copy of the car (the owner's too) wears
// it, a player who joins later gets it from the room, other copies never send, and nobody but the
// owner can restyle a car.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "appearance/CarLiveryKeys.h"
#include "engine/net/rooms/RoomObjects.h"
#include "engine/script/ScriptRunner.h"
#include "livery_scene.h"
#include "rooms/EmbeddedRoomServer.h"
#include "rooms/RoomVerbs.h"

namespace smk {
namespace {

using livery_test::LiveryCar;

constexpr const char* kRpc = CarLiveryLoader::kApplyRpc;

// One game in the room: an online drive scene, the Kestrel's template and a runner for the room verbs.
struct Player {
    livery_test::Scene scene;
    std::ostringstream out;
    ScriptRunner runner{scene.engine, out};

    Player() {
        AddRoomVerbs(runner, scene.engine);
        Resources::Of(scene.engine).RegisterTemplate("Cars/Kestrel", [](Engine& e, GameObject* parent) {
            return livery_test::BuildCar(e, "Kestrel", parent).root;
        });
        scene.engine.CreateObject("Drive")->AddComponent<test::FakeSceneManager>()->online = true;
    }
    int Run(const std::string& script) { return runner.RunText(script); }
    RoomObjects& objects() { return *scene.engine.services().Get<RoomObjects>(); }
    Material* BodyOf(int viewId) {
        NetworkView* v = objects().FindView(viewId);
        auto* paint = v ? v->GetComponent<SetMaterialsCubemap>() : nullptr;
        if (!paint) return nullptr;
        for (MeshRenderer* r : paint->getMeshRenders())
            if (r->gameObject().name() == "Body") return r->materials().front().get();
        return nullptr;
    }
    CarLiveryLoader* LoaderOf(int viewId) {
        NetworkView* v = objects().FindView(viewId);
        return v ? v->GetComponent<CarLiveryLoader>() : nullptr;
    }
    // Runs frames until the room's calls came and the styling had its five frames.
    void Settle(const std::string& count = "1") {
        ASSERT_EQ(Run(std::string("room-wait-rpc ") + kRpc + " " + count + "\nstep 6f\n"), 0) << out.str();
    }
};

CarBodyColor Teal() {
    CarBodyColor l = livery_test::StockKestrel();
    l.carBodyColor = {0.0f, 0.5f, 0.5f, 1.0f};
    l.glassColor = {0.3f, 0.3f, 0.3f, 0.25f};
    l.neonColor = {0.0f, 1.0f, 0.2f, 1.0f};
    l.opaqueLevel = 4;
    return l;
}

TEST(CarLiveryInARoom, TheOwnersLiveryReachesEveryCopyOnceAndALateJoinerFromTheRoom) {
    Player host;
    CarLiveryKeys::Save(*host.scene.store, "Kestrel", Teal());
    ASSERT_EQ(host.Run("room-host 0\nroom-connect-local Ann\nroom-create Paint 4\n"), 0) << host.out.str();
    const std::string port = std::to_string(host.scene.engine.services().Get<EmbeddedRoomServer>()->port());
    Player guest;  // saved nothing: its own Kestrel would be stock red
    ASSERT_EQ(guest.Run("room-connect 127.0.0.1 " + port + " Bob\nroom-join Paint\n"), 0) << guest.out.str();

    GameObject* car = host.objects().Instantiate("Cars/Kestrel", {}, Quaternion());
    ASSERT_NE(car, nullptr);
    const int id = car->GetComponent<NetworkView>()->viewId;
    host.Settle();
    guest.Settle();
    for (Player* p : {&host, &guest}) {
        Material* body = p->BodyOf(id);
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->GetColor("_Color"), Color(0.0f, 0.5f, 0.5f, 1.0f));
        EXPECT_FLOAT_EQ(body->GetFloat("_Opaque"), 0.8f);
        EXPECT_EQ(p->LoaderOf(id)->runsStarted(), 1);
        EXPECT_EQ(p->LoaderOf(id)->stepsDone(), 5);
    }
    ASSERT_EQ(host.Run(std::string("expect room-rpc-count ") + kRpc + " == 1\n"), 0) << host.out.str();
    ASSERT_EQ(guest.Run(std::string("expect room-rpc-count ") + kRpc + " == 1\n"), 0) << guest.out.str();

    Player late;
    ASSERT_EQ(late.Run("room-connect 127.0.0.1 " + port + " Cid\nroom-join Paint\n"), 0) << late.out.str();
    late.Settle();
    Material* there = late.BodyOf(id);
    ASSERT_NE(there, nullptr);
    EXPECT_EQ(there->GetColor("_Color"), Color(0.0f, 0.5f, 0.5f, 1.0f)) << "styled from the buffered call";
    NetworkView* lateView = late.objects().FindView(id);
    auto* glass = lateView->GetComponent<SetMaterialsCubemap>()->getMeshRenders()[1]->materials().front().get();
    EXPECT_FLOAT_EQ(glass->GetColor("_Color").a, 0.25f);
    EXPECT_TRUE(lateView->GetComponent<SetMaterialsCubemap>()->neonProjector->enabled());

    // Nobody's copy sent a call of its own: the room still holds the owner's one.
    ASSERT_EQ(host.Run("step 10f\n"), 0);
    ASSERT_EQ(guest.Run("step 10f\n"), 0);
    ASSERT_EQ(late.Run(std::string("step 10f\nexpect room-rpc-count ") + kRpc + " == 1\n"), 0) << late.out.str();
}

TEST(CarLiveryInARoom, ACallFromAPlayerWhoDoesNotOwnTheCarChangesNothing) {
    Player host;
    CarLiveryKeys::Save(*host.scene.store, "Kestrel", Teal());
    ASSERT_EQ(host.Run("room-host 0\nroom-connect-local Ann\nroom-create Owners 4\n"), 0) << host.out.str();
    const std::string port = std::to_string(host.scene.engine.services().Get<EmbeddedRoomServer>()->port());
    Player guest;
    ASSERT_EQ(guest.Run("room-connect 127.0.0.1 " + port + " Bob\nroom-join Owners\n"), 0);
    GameObject* car = host.objects().Instantiate("Cars/Kestrel", {}, Quaternion());
    ASSERT_NE(car, nullptr);
    const int id = car->GetComponent<NetworkView>()->viewId;
    host.Settle();
    // Bob repaints Ann's car pink, with every value of the right type.
    const std::string pink = std::string("room-rpc ") + std::to_string(id) + " " + kRpc +
                             " All v:1,0,1 i:0 v:0,0,0 v:1,1,1 v:0,0,0 f:1 v:0,0,0 v:0,0,0 v:0,0,0 v:1,0,1 s:Ace f:0 i:0\n";
    ASSERT_EQ(guest.Run("room-wait-rpc " + std::string(kRpc) + "\n" + pink), 0) << guest.out.str();
    host.Settle("2");
    EXPECT_EQ(host.BodyOf(id)->GetColor("_Color"), Color(0.0f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(host.LoaderOf(id)->runsStarted(), 1) << "the stranger's call started no styling";
}

}  // namespace
}  // namespace smk
