// A connection that ends mid-drive: the notice says why and offers the menu; leaving on purpose
// or a single-player drive says nothing.
#include <gtest/gtest.h>

#include "FakeRoomClient.h"
#include "core/GameplaySceneManager.h"
#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "multiplayer/RoomDropWatch.h"

namespace smk {
namespace {

// Sends disconnect causes through a fake room client and looks at the notice that RoomDropWatch
// shows. The multiplayer flag is set by hand on a disabled scene manager, and one frame is stepped
// before the connection ends so that the watch has started.
constexpr double kFrame = 1.0 / 60.0;

class RoomDropTest : public ::testing::Test {
protected:
    RoomDropTest() : engine({2, false}) {
        engine.services().Set<IRoomClient>(rooms);
        Engine::BuildScope scope(engine);
        manager = engine.CreateObject("GameplaySceneManager")->AddComponent<GameplaySceneManager>();
        manager->SetEnabled(false);  // its own start would read the saved state
        GameObject* w = engine.CreateObject("Watch");
        watch = w->AddComponent<RoomDropWatch>();
        watch->noticePanel = engine.CreateObject("Notice");
        watch->noticeText = engine.CreateObject("NoticeText")->AddComponent<Text>();
    }
    Engine engine;
    std::shared_ptr<test::FakeRoomClient> rooms = std::make_shared<test::FakeRoomClient>();
    GameplaySceneManager* manager = nullptr;
    RoomDropWatch* watch = nullptr;
};

TEST_F(RoomDropTest, ALostConnectionOnlineShowsTheNoticeWithTheReason) {
    manager->IsMultiplayerEnabled = true;
    engine.Step(1, kFrame);
    // The fixture does not hide the panel, so this shows that the watch has it hidden before any
    // loss.
    EXPECT_FALSE(watch->noticePanel->activeSelf());
    rooms->disconnected.Invoke(DisconnectCause::ServerShutdown);
    EXPECT_TRUE(watch->noticePanel->activeSelf());
    EXPECT_NE(watch->noticeText->text.find("shut down"), std::string::npos) << watch->noticeText->text;
}

TEST_F(RoomDropTest, LeavingOnPurposeOrASinglePlayerDriveSaysNothing) {
    manager->IsMultiplayerEnabled = true;
    engine.Step(1, kFrame);
    // Online, so the cause alone keeps the notice away.
    rooms->disconnected.Invoke(DisconnectCause::ClientRequest);
    EXPECT_FALSE(watch->noticePanel->activeSelf());
    // Now the cause would deserve a notice, but the drive is single-player. No frame is stepped in
    // between, so the flag has to be read when the event comes.
    manager->IsMultiplayerEnabled = false;
    rooms->disconnected.Invoke(DisconnectCause::ConnectionLost);
    EXPECT_FALSE(watch->noticePanel->activeSelf());
}

}  // namespace
}  // namespace smk
