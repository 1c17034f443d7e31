// The single-player driving scene end to end: the real map, car templates, store and scene flow.
#include <gtest/gtest.h>

#include <cmath>

#include "drive_session.h"

#include "content/DrivingScene.h"
#include "content/Scenes.h"
#include "core/GameplaySceneManager.h"
#include "core/SavedStateKeys.h"
#include "engine/audio/AudioListener.h"
#include "engine/resources/Resources.h"
#include "menu/GameData.h"
#include "vehicle/CarController.h"
#include "vehicle/TouchInputRecord.h"
#include "vehicle/VehicleRegistry.h"
#include "vehicle/VehicleSettings.h"

namespace smk {
namespace {

namespace keys = SavedStateKeys;
using drive_session::kFrame;

// Gives each test the free-roam drive at its very first frame, with no settling time. The player's
// car is not out yet at that point, so a test can subscribe to the spawn event, press buttons or
// step to an exact moment before it.
struct Drive : drive_session::DriveSession {
    GameplaySceneManager& Load() {
        LoadFreeRoam();
        return *GameplaySceneManager::Instance;
    }
    // Works before Load() too, because the session's constructor has already registered the
    // catalogue. Tests use it to pick car names for the keys they store ahead of the scene.
    GameData& Data() { return *Resources::Of(engine).LoadData<GameData>(GameData::kResourcePath); }
};

TEST(DrivingScene, FreshStartSpawnsTheFirstCarAboveASpawnPointAfterHalfASecond) {
    Drive d;
    GameplaySceneManager& m = d.Load();
    ASSERT_FALSE(m.DefaultSpawnPoint.empty());
    Vector3 spawned;
    Quaternion rotation;
    int spawns = 0;
    // The pose is copied inside the event, so the checks below see where the car was put and not
    // where it has moved to in the frames after.
    m.OnPlayerCarSpawn.Subscribe([&] {
        ++spawns;
        spawned = d.Car()->transform().position();
        rotation = d.Car()->transform().rotation();
    });
    // The two steps straddle the half-second mark: about 0.45 s in there must be no car, and about
    // 0.55 s in there must be one.
    d.engine.StepSeconds(0.45, kFrame);
    EXPECT_EQ(d.Car(), nullptr);
    d.engine.StepSeconds(0.1, kFrame);
    ASSERT_NE(d.Car(), nullptr);
    EXPECT_EQ(spawns, 1);
    // A find result of 0 means the object's name starts with the catalogue name; anything may
    // follow it.
    EXPECT_EQ(d.Car()->gameObject().name().find(d.Data().CarList[0].CarName), 0u) << d.Car()->gameObject().name();
    EXPECT_TRUE(d.Car()->engineRunning);
    EXPECT_TRUE(d.Car()->canControl);
    bool aboveOne = false;
    // The test does not depend on which spawn point was chosen: one of them, raised by one unit,
    // has to match to within a thousandth, and the heading is then compared with that same point.
    for (auto& sp : m.DefaultSpawnPoint) {
        Vector3 p = sp->transform().position() + Vector3::up;
        if (Vector3::Distance(p, spawned) < 1e-3f) {
            aboveOne = true;
            EXPECT_LT(Quaternion::Angle(rotation, sp->transform().rotation()), 0.01f);
        }
    }
    EXPECT_TRUE(aboveOne) << "spawned at " << spawned.x << "," << spawned.y << "," << spawned.z;
    EXPECT_GT((rotation * Vector3::up).y, 0.999f);  // upright: only the heading is kept
}

TEST(DrivingScene, SwapInPlaceKeepsThePlaceBreaksTheChainAndLeavesTheStoredCar) {
    Drive d;
    // Set before the scene loads, so the drive starts with the second car already owned.
    d.store->SetInt(keys::CarKey(d.Data().CarList[1].CarName, keys::kUnlockedSuffix), 1);
    GameplaySceneManager& m = d.Load();
    d.engine.StepSeconds(2, kFrame);
    ASSERT_NE(d.Car(), nullptr);
    int breaks = 0;
    // Subscribed only after the first car is out, so the count covers the swap alone.
    m.OnStuntChainBreak.Subscribe([&] { ++breaks; });
    Vector3 before = d.Car()->transform().position();
    m.PlayerVehicleName = d.Data().CarList[1].CarName;
    m.Spawn(true, true);
    d.engine.Frame(kFrame);
    ASSERT_NE(d.Car(), nullptr);
    // The swap is followed by a frame of driving, so the place is compared loosely instead of
    // exactly.
    EXPECT_NEAR(Vector3::Distance(d.Car()->transform().position(), before), 0.f, 0.3f);
    EXPECT_EQ(breaks, 1);
    EXPECT_EQ(d.store->GetString(keys::kCarName), "");  // never written by a swap
    // One frame after the swap the replaced car must have left the registry, leaving just the new
    // one.
    EXPECT_EQ(VehicleRegistry::Of(d.engine).Vehicles().size(), 1u);
}

TEST(DrivingScene, TwoRespawnRequestsInARowGiveOneRespawn) {
    Drive d;
    GameplaySceneManager& m = d.Load();
    d.engine.StepSeconds(2, kFrame);
    int breaks = 0;
    m.OnStuntChainBreak.Subscribe([&] { ++breaks; });
    d.Car()->transform().SetPosition({0, -50, 0});  // fell off the map
    m.LoadAndApplyCarPosition();
    // The second request arrives while the first is still running and must be dropped; the single
    // chain break counted below shows that it was.
    m.LoadAndApplyCarPosition();
    EXPECT_FALSE(m.allowSpawn);
    // Fading out at 2/s takes 0.5 s and the black lasts until 0.8 s, so 0.6 s falls inside the
    // silent stretch.
    d.engine.StepSeconds(0.6, kFrame);  // faded out at 2/s, then held black for 0.3 s
    EXPECT_NEAR(AudioListener::Volume(d.engine), 0.f, 1e-6f);  // the picture and the sound are out
    d.engine.StepSeconds(1.5, kFrame);
    EXPECT_TRUE(m.allowSpawn);
    EXPECT_EQ(breaks, 1);
    EXPECT_GT(d.Car()->transform().position().y, -1.f);
    EXPECT_NEAR(AudioListener::Volume(d.engine), 1.f, 1e-6f);
}

TEST(DrivingScene, ARespawnBeforeTheFirstSpawnLeavesTheFirstSpawnToHappen) {
    // All three moments come before the first spawn at half a second, the last of them only just.
    for (double pressedAt : {0.0, 0.2, 0.45}) {
        Drive d;
        GameplaySceneManager& m = d.Load();
        int spawns = 0;
        m.OnPlayerCarSpawn.Subscribe([&] { ++spawns; });
        d.engine.StepSeconds(pressedAt, kFrame);
        d.engine.input().SetButton(vehicle_input::kRespawn, true);  // the keyboard's or the pad's respawn
        // The button is down for exactly one frame, which makes it a single press.
        d.engine.Frame(kFrame);
        d.engine.input().SetButton(vehicle_input::kRespawn, false);
        d.engine.StepSeconds(1.5, kFrame);
        ASSERT_NE(d.Car(), nullptr) << "respawn pressed at " << pressedAt << " s";
        // One spawn means the early respawn neither cancelled the first spawn nor added another.
        EXPECT_EQ(spawns, 1) << pressedAt;
        EXPECT_TRUE(m.allowSpawn) << pressedAt;
        d.engine.StepSeconds(2.0, kFrame);
        EXPECT_NEAR(m.fadeAlpha(), 0.f, 1e-6f) << pressedAt << ": the picture comes back";
        EXPECT_NEAR(AudioListener::Volume(d.engine), 1.f, 1e-6f) << pressedAt;
    }
}

TEST(DrivingScene, FadesDriveTheListenerVolume) {
    Drive d;
    GameplaySceneManager& m = d.Load();
    EXPECT_NEAR(AudioListener::Volume(d.engine), 0.f, 1e-6f);  // black at the start
    d.engine.StepSeconds(1.5, kFrame);                        // 0.5 s hold, then 1 s of a 2 s fade
    EXPECT_NEAR(AudioListener::Volume(d.engine), 1.f - m.fadeAlpha(), 1e-5f);
    // By now 1 s of the 2 s fade has run, so alpha should be near 0.5; the wide band allows for
    // frame rounding.
    EXPECT_GT(m.fadeAlpha(), 0.3f);
    EXPECT_LT(m.fadeAlpha(), 0.7f);
    // This brings the total to 2.7 s, past the 2.5 s at which the hold and the fade are over.
    d.engine.StepSeconds(1.2, kFrame);
    EXPECT_NEAR(AudioListener::Volume(d.engine), 1.f, 1e-6f);
    m.StartReturnToMenu();
    d.engine.StepSeconds(1.4, kFrame);
    EXPECT_EQ(d.engine.scenes().activeSceneName(), "MenuTOLM");
}

TEST(DrivingScene, MobileControllerOutOfRangeIsStoredButNotApplied) {
    Drive d;
    GameplaySceneManager& m = d.Load();
    auto mode = VehicleSettings::Of(d.engine).mobileController();
    m.SetMobileController(5);
    EXPECT_EQ(d.store->GetInt(keys::kMobileInput), 5);
    // An unknown value reaches the store but leaves the current mode alone, whatever that mode was
    // at the start.
    EXPECT_EQ(VehicleSettings::Of(d.engine).mobileController(), mode);
    m.SetMobileController(2);
    EXPECT_EQ(VehicleSettings::Of(d.engine).mobileController(), VehicleSettings::MobileController::SteeringWheel);
}

TEST(DrivingScene, AGripSwitchLastsUntilTheNextSpawn) {
    Drive d;
    GameplaySceneManager& m = d.Load();
    d.engine.StepSeconds(1, kFrame);
    EXPECT_EQ(m.carGripIndex, 2);  // no stored "_Grip": drift
    m.SwitchGrip();
    EXPECT_EQ(m.carGripIndex, 1);
    EXPECT_FALSE(d.store->HasKey(keys::CarKey(m.PlayerVehicleName, keys::kGripSuffix)));
    // The switch was never stored, so the new spawn finds no grip key and falls back to 2.
    m.Spawn(true, false);
    d.engine.Frame(kFrame);
    EXPECT_EQ(m.carGripIndex, 2);
}

TEST(DrivingScene, CarIconsListExactlyTheOwnedCars) {
    Drive d;
    d.store->SetInt(keys::CarKey(d.Data().CarList[3].CarName, keys::kUnlockedSuffix), 1);
    // Only 1 counts as owned, so a check for any non-zero value would wrongly list this car.
    d.store->SetInt(keys::CarKey(d.Data().CarList[4].CarName, keys::kUnlockedSuffix), 2);  // not owned
    GameplaySceneManager& m = d.Load();
    d.engine.Frame(kFrame);
    std::vector<std::string> names;
    for (auto& child : m.CarPreviewIconContainer->children()) names.push_back(child->name());
    // The first car is listed with no key stored for it. Comparing whole lists also fixes the
    // order and rules out extra icons.
    EXPECT_EQ(names, (std::vector<std::string>{"CarIcon_" + d.Data().CarList[0].CarName,
                                               "CarIcon_" + d.Data().CarList[3].CarName}));
}

TEST(DrivingScene, ClosingDuringASinglePlayerDriveStoresItsSceneButAnOnlineOneNever) {
    std::string stored;
    {
        Drive d;
        d.Load();
        d.engine.StepSeconds(1, kFrame);
        d.engine.Quit();
        // Copied out because the store lives in memory and goes away with this session at the end
        // of the block.
        stored = d.store->GetString(keys::kLastSceneOpened);
    }
    EXPECT_EQ(stored, scenes::kFreeRoam);
    Drive online;
    // Has to be stored before the load, since the drive decides from it whether it is an online
    // one.
    online.store->SetBool(keys::kInternetConnectionActive, true);
    online.Load();
    online.engine.StepSeconds(2, kFrame);  // no room connection: back to the menu, nothing stored
    online.engine.Quit();
    EXPECT_EQ(online.engine.scenes().activeSceneName(), "MenuTOLM");
    EXPECT_NE(online.store->GetString(keys::kLastSceneOpened), scenes::kFreeRoam);  // the menu stores itself
}

}  // namespace
}  // namespace smk
