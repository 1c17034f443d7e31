// The boot: device setup, the resolution rule, and which scene opens first.
#include <gtest/gtest.h>

#include <vector>

#include "core/PreGameManager.h"
#include "core/SavedStateKeys.h"
#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/store/SqliteSavedStore.h"

namespace smk {
namespace {

// Checks the boot component PreGameManager, first its resolution rule as a plain function and then
// whole boots. For a boot, BootFixture supplies a store, a headless device and small stand-alone
// scenes; a test fills the store and device, lets the component run for four frames, and reads
// back the active scene and the device's state.
TEST(Boot, ResolutionOfTheLastListedMode) {
    struct Case { Resolution last; bool change; Resolution want; };
    // A changed mode comes out on its side, 720 high and in the same proportions: 720 * 2400 /
    // 1080 = 1600 and 720 * 1920 / 1080 = 1280. Modes 720 wide or narrower come back as they went
    // in, with the flag left false.
    for (Case c : {Case{{1080, 2400}, true, {1600, 720}}, Case{{1440, 3200}, true, {1600, 720}},
                   Case{{1080, 1920}, true, {1280, 720}}, Case{{720, 1280}, false, {720, 1280}},
                   Case{{640, 960}, false, {640, 960}}}) {
        bool change = false;
        Resolution r = PreGameManager::BootResolution(c.last, change);
        EXPECT_EQ(change, c.change) << c.last.width << "x" << c.last.height;
        EXPECT_EQ(r, c.want) << c.last.width << "x" << c.last.height << " gave " << r.width << "x" << r.height;
    }
}

// The engine must stay the first member, because the store is built with the engine's log and has
// to be destroyed before it.
struct BootFixture {
    Engine engine{EngineOptions{1, false}};
    std::shared_ptr<SqliteSavedStore> store = std::make_shared<SqliteSavedStore>(":memory:", engine.log());
    std::shared_ptr<HeadlessDevice> device = std::make_shared<HeadlessDevice>();
    BootFixture() {
        engine.services().Set<ISavedStore>(store);
        engine.services().Set<IDevice>(device);
        // Only the first entry names std::pair, and the others take their type from it. Index 3 is
        // left out, so the indices are not consecutive.
        for (auto [name, index] : {std::pair{"Boot", 0}, {"MenuTOLM", 1}, {"Drive", 2}, {"Lobby", 4}})
            engine.scenes().Register(name, index, [](Engine& e) { e.CreateObject("Root"); });
    }
    // Whatever the boot should see in the store or on the device has to be set before this call.
    std::string Boot() {
        engine.CreateObject("PreGame")->AddComponent<PreGameManager>();
        engine.Step(4, 0.02);
        return engine.scenes().activeSceneName();
    }
};

TEST(Boot, FreshInstallOpensTheMenuAndSetsTheDeviceUp) {
    BootFixture f;
    f.device->phone = true;
    // The last mode decides: 1080x2400 gives the 1600x720 expected below, while 720x1280 would
    // have changed nothing.
    f.device->resolutions = {{720, 1280}, {1080, 2400}};
    bool mobile = false;
    // Does by hand what Boot() does, since the callback has to be in place before the frames run.
    f.engine.CreateObject("PreGame")->AddComponent<PreGameManager>()->enableMobileControls = [&] { mobile = true; };
    f.engine.Step(4, 0.02);
    EXPECT_EQ(f.engine.scenes().activeSceneName(), "MenuTOLM");
    EXPECT_TRUE(mobile);
    EXPECT_TRUE(f.device->neverSleep());
    EXPECT_EQ(f.device->targetFrameRate(), 60);
    EXPECT_EQ(f.device->CurrentResolution(), (Resolution{1600, 720}));
    EXPECT_TRUE(f.device->fullScreen());
}

TEST(Boot, ASinglePlayerDriveResumesAnOnlineOneNever) {
    BootFixture single;
    single.store->SetString(SavedStateKeys::kLastSceneOpened, "Drive");
    single.store->SetBool(SavedStateKeys::kInternetConnectionActive, false);
    EXPECT_EQ(single.Boot(), "Drive");

    BootFixture online;
    online.store->SetString(SavedStateKeys::kLastSceneOpened, "Drive");
    online.store->SetBool(SavedStateKeys::kInternetConnectionActive, true);
    EXPECT_EQ(online.Boot(), "MenuTOLM");
}

TEST(Boot, AStoredNameThatIsNoSceneFallsBackToTheMenu) {
    BootFixture f;
    f.store->SetString(SavedStateKeys::kLastSceneOpened, "DeletedScene");
    EXPECT_EQ(f.Boot(), "MenuTOLM");
    EXPECT_TRUE(f.engine.log().Contains("DeletedScene"));
}

TEST(Boot, OnlyAPhoneListingPortraitModesGetsTheLighterResolution) {
    struct Case { const char* what; bool phone; std::vector<Resolution> modes; bool change; Resolution want; };
    // The 1080x1920 phone ends at the same 1280x720 it started with, so only the change count and
    // the full-screen flag tell that case from an untouched device.
    for (const Case& c : {Case{"phone, portrait", true, {{720, 1280}, {1440, 3200}}, true, {1600, 720}},
                          Case{"phone, tall 1080", true, {{1080, 1920}}, true, {1280, 720}},
                          Case{"phone, narrow", true, {{720, 1600}}, false, {1280, 720}},
                          Case{"phone listing landscape", true, {{1280, 720}, {2400, 1080}}, false, {1280, 720}},
                          Case{"desktop, landscape", false, {{1280, 720}, {1920, 1080}}, false, {1280, 720}},
                          Case{"desktop, portrait monitor", false, {{1080, 1920}}, false, {1280, 720}}}) {
        BootFixture f;
        f.device->phone = c.phone;
        f.device->resolutions = c.modes;
        f.device->current = {1280, 720};  // the window the player asked for
        f.Boot();
        EXPECT_EQ(f.device->resolutionChanges, c.change ? 1 : 0) << c.what;
        EXPECT_EQ(f.device->CurrentResolution(), c.want) << c.what;
        // Full screen goes together with the resolution change, so a device left alone also stays
        // windowed.
        EXPECT_EQ(f.device->fullScreen(), c.change) << c.what;
        EXPECT_EQ(f.engine.scenes().activeSceneName(), "MenuTOLM") << c.what;
    }
}

TEST(Boot, NoListedResolutionsChangesNothing) {
    BootFixture f;
    f.device->resolutions.clear();
    f.Boot();
    EXPECT_EQ(f.device->resolutionChanges, 0);
}

}  // namespace
}  // namespace smk
