// The mini-map's markers: the room's car announcements hand out the opponent markers (never for
// the local car, never past the pool), a car that leaves frees its marker within a frame, and the
// player's marker takes the car's paint; the nitro bar's paint per car.
#include <gtest/gtest.h>

#include <memory>

#include "../core/vehicle_setup_scene.h"
#include "core/CarNameHolder.h"
#include "core/SavedStateKeys.h"
#include "engine/net/rooms/NetworkView.h"
#include "engine/net/rooms/RoomObjects.h"
#include "engine/resources/Resources.h"
#include "hud/DashboardInputs.h"
#include "hud/MiniMapFollowPlayer.h"
#include "hud/MiniMapManager.h"
#include "menu/GameData.h"
#include "vehicle/VehicleRegistry.h"

namespace smk {
namespace {

constexpr double kFrame = 1.0 / 60.0;
using Type = MiniMapFollowPlayer::PointerType;

// Cars come from NetCar and the markers from Pool. Slot and Shown go through the manager that Pool
// creates, so they may be used only after it.
class MiniMapTest : public ::testing::Test {
protected:
    MiniMapTest() : engine({1, false}), store(std::make_shared<MemorySavedStore>()) {
        engine.services().Set<ISavedStore>(store);
        // Installed before a car exists, because announcements carry a view id that has to be
        // found among the room's objects.
        RoomObjects::Install(engine, std::make_shared<test::JoinedRoomClient>(), nullptr);
        Resources::Of(engine).RegisterData<GameData>(GameData::kResourcePath, [] {
            auto d = std::make_shared<GameData>();
            // Two cars with different paints, so a test can tell a car's own colour from that of
            // the first car, which stands in for unknown names.
            d->CarList.resize(2);
            d->CarList[0].CarName = "Kestrel";
            d->CarList[0].StockCarColor.carBodyColor = Color(0.4f, 0.2f, 0.1f, 1);
            d->CarList[0].StockCarColor.nosColor = Color(0.1f, 0.9f, 0.3f, 1);
            d->CarList[1].CarName = "Ronin";
            d->CarList[1].StockCarColor.carBodyColor = Color(0.6f, 0.6f, 0.2f, 1);
            d->CarList[1].StockCarColor.nosColor = Color(0.5f, 0.4f, 0.3f, 1);
            return d;
        });
    }
    // A networked car of actor viewId / 1000, as the room numbers them.
    GameObject* NetCar(int viewId) {
        Engine::BuildScope scope(engine);
        GameObject* car = engine.CreateObject("Car" + std::to_string(viewId));
        auto* view = car->AddComponent<NetworkView>();
        view->viewId = viewId;
        // Whole division: 2001 and 2002 both belong to actor 2, which is how a respawned car keeps
        // its owner.
        view->ownerActor = viewId / 1000;
        return car;
    }
    void Pool(int size) {
        Engine::BuildScope scope(engine);
        GameObject* root = engine.CreateObject("MiniMap");
        mm = root->AddComponent<MiniMapManager>();
        auto* view = root->AddComponent<NetworkView>();
        // The id that room calls to the mini-map carry in these tests. It has nothing to do with
        // actor 2.
        view->viewId = 2;
        mm->view = view;
        auto* player = engine.CreateObject("PlayerPointer", root)->AddComponent<MiniMapFollowPlayer>();
        player->Type = Type::player;
        mm->PlayerPointer = player;
        // A size of 0 is allowed and leaves the player's marker alone on the map.
        for (int i = 0; i < size; ++i) {
            auto* p = engine.CreateObject("Opponent" + std::to_string(i), root)->AddComponent<MiniMapFollowPlayer>();
            p->Type = Type::opponent;
            mm->OtherPlayerPointers.emplace_back(p);
        }
    }
    // Does not check the index, which must lie below the size given to Pool.
    MiniMapFollowPlayer* Slot(int i) { return mm->OtherPlayerPointers[static_cast<size_t>(i)].Get(); }
    bool Shown(int i) { return Slot(i)->gameObject().activeSelf(); }
    void Frame() { engine.Frame(kFrame); }

    Engine engine;
    std::shared_ptr<MemorySavedStore> store;
    MiniMapManager* mm = nullptr;
};

TEST_F(MiniMapTest, TheLocalCarsEchoedAnnouncementTakesNoMarker) {
    GameObject* mine = NetCar(1001);
    Pool(2);
    Frame();
    // Has to come before the announcement: this is how the manager knows which car is the local
    // one and can pass over it.
    mm->SetLocalPlayer(mine, nullptr);
    mm->EnableOtherPlayerPointerRPC(1001);
    EXPECT_FALSE(Shown(0));
    EXPECT_FALSE(Shown(1));
}

TEST_F(MiniMapTest, ARespawnFreesTheOldMarkerWithinAFrameAndTakesTheFirstFreeOne) {
    GameObject* mine = NetCar(1001);
    GameObject* bob = NetCar(2001);
    GameObject* carol = NetCar(3001);
    Pool(2);
    Frame();
    mm->SetLocalPlayer(mine, nullptr);
    // Markers go out in the order of the announcements, so car 2001 takes slot 0 and car 3001
    // takes slot 1.
    mm->EnableOtherPlayerPointerRPC(2001);
    mm->EnableOtherPlayerPointerRPC(3001);
    ASSERT_EQ(Slot(0)->Target.Get(), bob);
    ASSERT_EQ(Slot(1)->Target.Get(), carol);
    engine.Destroy(bob);  // Bob respawns: his old car goes
    // One frame for the destroyed car to go and one for its marker to notice the lost target and
    // hide.
    Frame();
    Frame();
    EXPECT_FALSE(Shown(0));
    EXPECT_TRUE(Shown(1));
    // A new view id with the same owner. Slot 1 is still taken, so the first free marker is slot 0
    // again.
    GameObject* bobAgain = NetCar(2002);
    Frame();
    mm->EnableOtherPlayerPointerRPC(2002);
    EXPECT_TRUE(Shown(0));
    EXPECT_EQ(Slot(0)->Target.Get(), bobAgain);
}

TEST_F(MiniMapTest, AnnouncementsOfGoneCarsOrOthersCarsOrBeyondThePoolOrMalformedAreIgnored) {
    GameObject* mine = NetCar(1001);
    NetCar(2001);
    NetCar(3001);
    // With a single marker, the second valid car finds no place.
    Pool(1);
    Frame();
    mm->SetLocalPlayer(mine, nullptr);
    // The direct call has no sender, so what stops it is that the id belongs to no object.
    mm->EnableOtherPlayerPointerRPC(9001);  // no such car
    EXPECT_FALSE(Shown(0));
    // Through the room's call, with a parameter that is not a car identity: nothing, no throw.
    mm->view->Deliver(RoomRpc{2, MiniMapManager::kEnableOtherPlayerPointerRpc, {RpcValue{std::string("x")}}, 2});
    // An empty parameter list must be noticed before the first parameter is read.
    mm->view->Deliver(RoomRpc{2, MiniMapManager::kEnableOtherPlayerPointerRpc, {}, 2});
    EXPECT_FALSE(Shown(0));
    // Actor 3 announcing actor 2's car is not believed.
    mm->view->Deliver(RoomRpc{2, MiniMapManager::kEnableOtherPlayerPointerRpc, {RpcValue{int32_t{2001}}}, 3});
    EXPECT_FALSE(Shown(0));
    // The same call as above except for the sender. Now the owner announces its own car and gets
    // the marker, so the refusal before was due to actor 3 alone.
    mm->view->Deliver(RoomRpc{2, MiniMapManager::kEnableOtherPlayerPointerRpc, {RpcValue{int32_t{2001}}}, 2});
    EXPECT_TRUE(Shown(0));
    mm->EnableOtherPlayerPointerRPC(3001);  // the pool is full
    // Car 3001 exists, so the full pool is what turns it away. The marker stays with the car that
    // had it and is not handed over.
    EXPECT_EQ(Slot(0)->Target->name(), "Car2001");
}

TEST_F(MiniMapTest, ThePlayersMarkerShowsTheStockPaintHalfAgainAsBright) {
    CarController* car = nullptr;
    {
        Engine::BuildScope scope(engine);
        GameObject* root = CarBuilder::Build(engine, {}).root;
        // The name links the car to its entry in the game data, where the stock paint is found.
        root->AddComponent<CarNameHolder>()->CarName = "Ronin";
        car = root->GetComponentInChildren<CarController>(true);
    }
    VehicleRegistry::Of(engine).RegisterPlayerVehicle(car, true, true);
    // No opponent markers are needed here.
    Pool(0);
    Frame();
    Frame();
    const Color c = mm->PlayerPointer->color;
    // The stock paint (0.6, 0.6, 0.2, 1) times 1.5. Alpha is multiplied as well and nothing is cut
    // at 1, so it ends at 1.5.
    EXPECT_FLOAT_EQ(c.r, 0.9f);
    EXPECT_FLOAT_EQ(c.g, 0.9f);
    EXPECT_FLOAT_EQ(c.b, 0.3f);
    EXPECT_FLOAT_EQ(c.a, 1.5f);
}

TEST_F(MiniMapTest, NitroBarTakesTheSavedPaintElseTheStockOneOfTheCarOrOfTheFirstCar) {
    auto* d = engine.CreateObject("Dashboard")->AddComponent<DashboardInputs>();
    EXPECT_FLOAT_EQ(d->NosFillColor("Ronin").r, 0.5f);
    // A name the data does not hold falls back to the first car in the list, so the list must not
    // be empty.
    const Color unknown = d->NosFillColor("NoSuchCar");
    EXPECT_FLOAT_EQ(unknown.r, 0.1f);
    EXPECT_FLOAT_EQ(unknown.g, 0.9f);
    // The bar has an alpha of its own; the stock colour's alpha of 1 is not used.
    EXPECT_FLOAT_EQ(unknown.a, DashboardInputs::kNosFillAlpha);
    // The key contains the car's name, so the saved value counts for this car. Its green changes
    // from the stock 0.4 to 0.25.
    store->SetFloat(SavedStateKeys::CarKey("Ronin", SavedStateKeys::kNosGSuffix), 0.25f);
    EXPECT_FLOAT_EQ(d->NosFillColor("Ronin").g, 0.25f);
}

}  // namespace
}  // namespace smk
