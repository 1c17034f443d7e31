// A car's wear in the real free-roam drive: the spawned player car shows the dirt stored for it,
// the dashboard's exit stores what it gathered, quitting the game mid-drive keeps what was stored
// before the drive, and the drive's repair of all cars cleans and mends them and stores them clean.
#include <gtest/gtest.h>

#include "drive_session.h"

#include "appearance/CarDamageAndContact.h"
#include "appearance/VehicleDirtManager.h"
#include "core/CarNameHolder.h"
#include "core/GameplaySceneManager.h"
#include "core/SavedStateKeys.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Resources.h"
#include "menu/GameData.h"
#include "vehicle/CarController.h"
#include "vehicle/VehicleRegistry.h"

namespace smk {
namespace {

namespace keys = SavedStateKeys;
using drive_session::kFrame;

struct Drive : drive_session::DriveSession {
    std::string carName;

    explicit Drive(float storedDirt) {
        carName = Resources::Of(engine).LoadData<GameData>(GameData::kResourcePath)->CarList.front().CarName;
        store->SetFloat(keys::CarKey(carName, keys::kDirtySuffix), storedDirt);
    }
    // Loads the drive and runs it until the player's car is out and dressed.
    GameplaySceneManager& Load() {
        LoadFreeRoam(1.0);
        return *GameplaySceneManager::Instance;
    }
    VehicleDirtManager* Dirt() { return Car() ? Car()->GetComponent<VehicleDirtManager>() : nullptr; }
    float Stored() const { return store->GetFloat(keys::CarKey(carName, keys::kDirtySuffix), -1.0f); }
};

TEST(CarWearDrive, TheSpawnedCarShowsItsStoredDirtOnItsPaint) {
    Drive d(85.0f);
    d.Load();
    ASSERT_TRUE(d.Car());
    ASSERT_EQ(d.Car()->GetComponent<CarNameHolder>()->CarName, d.carName);
    VehicleDirtManager* dirt = d.Dirt();
    ASSERT_TRUE(dirt);
    EXPECT_FLOAT_EQ(dirt->DirtIntensity, 85.0f);
    int painted = 0;
    for (MeshRenderer* r : d.Car()->gameObject().GetComponentsInChildren<MeshRenderer>())
        for (const auto& m : r->materials())
            if (m && m->HasProperty(VehicleDirtManager::kDirtIntensityProperty)) {
                EXPECT_FLOAT_EQ(m->GetFloat(VehicleDirtManager::kDirtIntensityProperty), 0.5f);
                // The wear's textures come from the game's assets.
                EXPECT_TRUE(m->GetTexture(VehicleDirtManager::kDirtMapProperty));
                EXPECT_TRUE(m->GetTexture(VehicleDirtManager::kDirtTexProperty));
                EXPECT_TRUE(m->GetTexture(CarDamageAndContact::kDamageTexProperty));
                ++painted;
            }
    EXPECT_GT(painted, 0) << "the car's paint shows dirt";
}

TEST(CarWearDrive, TheExitButtonStoresTheDirtAndQuittingKeepsWhatWasStoredBefore) {
    {
        Drive d(20.0f);
        d.Load();
        ASSERT_TRUE(d.Dirt());
        d.Dirt()->IncreaseDirtIntensity(30.0f);
        d.engine.StepSeconds(0.5, kFrame);
        EXPECT_FLOAT_EQ(d.Stored(), 20.0f) << "nothing is stored while driving";
        GameplaySceneManager::Instance->ExitToMenu();
        EXPECT_FLOAT_EQ(d.Stored(), 50.0f);
    }
    {
        Drive d(20.0f);
        d.Load();
        ASSERT_TRUE(d.Dirt());
        d.Dirt()->IncreaseDirtIntensity(30.0f);
        GameplaySceneManager::Instance->EscapeGame();
        d.engine.Quit();
        EXPECT_FLOAT_EQ(d.Stored(), 20.0f);
    }
}

TEST(CarWearDrive, RepairingAllCarsMendsAndCleansThemAndStoresThemClean) {
    Drive d(120.0f);
    GameplaySceneManager& m = d.Load();
    ASSERT_TRUE(d.Car());
    auto* damage = d.Car()->GetComponent<CarDamageAndContact>();
    ASSERT_TRUE(damage);
    damage->TakeHit(200.0f);
    ASSERT_FLOAT_EQ(damage->CarLife, 300.0f);
    m.RepairCars();
    EXPECT_FLOAT_EQ(damage->CarLife, damage->MaxCarLife);
    EXPECT_FLOAT_EQ(d.Dirt()->DirtIntensity, 0.0f);
    EXPECT_FLOAT_EQ(d.Stored(), 0.0f);
}

}  // namespace
}  // namespace smk
