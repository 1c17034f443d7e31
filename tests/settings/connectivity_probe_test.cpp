// The menu's connectivity test end to end: the address comes from the settings, the request is a
// real HTTP GET on a background thread, and its end is seen on the main thread between frames.
#include <gtest/gtest.h>

#include "../menu/menu_test_scene.h"
#include "core/SavedStateKeys.h"
#include "local_http_server.h"

namespace smk {
namespace {

namespace Keys = SavedStateKeys;

// The menu with the real client, probing `address`; steps frames until the check is announced.
struct ProbedMenu {
    menu_test::MenuTestScene s;
    int checked = 0;

    explicit ProbedMenu(const std::string& address) {
        s.engine.services().Set<IHttpClient>(std::make_shared<CurlHttpClient>());
        GameSettings::Of(s.engine).SetString(GameSettings::kConnectivityTestUrl, address);
        s.store->SetInt(Keys::kPlayerLevel, 1);
        s.store->SetBool(Keys::kInternetConnectionActive, !address.empty());  // a stale value from last time
        MainMenuManager& m = s.Build();
        m.OnInternetConnectionChecked.Subscribe([this] { ++checked; });
        const int limit = static_cast<int>(30.0 / menu_test::kFrame);
        for (int i = 0; i < limit && checked == 0; ++i) {
            s.engine.Step(1, menu_test::kFrame);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        s.engine.Step(1, menu_test::kFrame);
    }
};

TEST(ConnectivityProbe, AnAnsweringAddressMeansOnline) {
    http_test::LocalHttpServer server;
    ProbedMenu p(server.Url("/ok"));
    MainMenuManager& m = *p.s.menu;
    EXPECT_EQ(p.checked, 1);
    EXPECT_TRUE(m.GetInternetConnection());
    EXPECT_TRUE(p.s.store->GetBool(Keys::kInternetConnectionActive, false));
    EXPECT_TRUE(m.playMultiplayer) << "a connected player starts with multiplayer chosen";
    EXPECT_FALSE(p.s.Active("multiplayerButtonWarningIcon"));
}

TEST(ConnectivityProbe, AFailedRequestMeansOffline) {
    http_test::LocalHttpServer server;
    for (const std::string& address : {server.Url("/broken"), server.Url("/missing"), http_test::ClosedAddress()}) {
        ProbedMenu p(address);
        MainMenuManager& m = *p.s.menu;
        EXPECT_EQ(p.checked, 1) << address;
        EXPECT_FALSE(m.GetInternetConnection()) << address;
        EXPECT_FALSE(p.s.store->GetBool(Keys::kInternetConnectionActive, true)) << "the stale value is replaced";
        EXPECT_FALSE(m.playMultiplayer);
        EXPECT_TRUE(p.s.Active("multiplayerButtonWarningIcon"));
    }
}

}  // namespace
}  // namespace smk
