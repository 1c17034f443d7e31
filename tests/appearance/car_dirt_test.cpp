// A car's dirt: it builds per slipping wheel on loose ground and never on the road, stays within
// 0..170, shows on the paint with the dirt textures, loads from the saved state, and is stored
// only when the car is repaired (0) or when the scene asks for it.
#include <gtest/gtest.h>

#include "car_wear_scene.h"

namespace smk {
namespace {

using wear_test::Scene;

// Each wheel adds one unit per second of slip, so 4 wheels * 10 s = 40. The calls go through the
// wheel hook, as the controller's do, and the tolerance covers the rounding of many small float
// sums. The paint gets the share of the full range, 40 / 170, or about 0.235.
TEST(CarDirt, FourSlippingWheelsForTenSecondsAddForty) {
    Scene s;
    wear_test::Car car = s.MakeCar();
    s.Steps(1);
    IWheelDirtReceiver* hook = car.root->GetComponent<IWheelDirtReceiver>();
    ASSERT_EQ(hook, car.dirt) << "the controller finds the dirt through its wheel hook";
    for (int step = 0; step < 10 * wear_test::kStepsPerSecond; ++step)
        for (int wheel = 0; wheel < 4; ++wheel) hook->AddWheelDirt(static_cast<float>(wear_test::kStep));
    EXPECT_NEAR(car.dirt->DirtIntensity, 40.0f, 1e-2f);
    EXPECT_NEAR(car.paint()->GetFloat("_DirtIntensity"), 40.0f / 170.0f, 1e-4f);
}

TEST(CarDirt, StaysWithinItsRange) {
    struct Case {
        float start, add, expected;
    };
    // 160 + 30 = 190 is cut to 170 and 5 - 20 = -15 is raised to 0. The third case lands exactly
    // on the upper limit, and the last stays inside the range and must not be altered.
    for (Case c : {Case{160, 30, 170}, Case{5, -20, 0}, Case{0, 170, 170}, Case{100, -40, 60}}) {
        Scene s;
        wear_test::Car car = s.MakeCar();
        s.Steps(1);
        car.dirt->DirtIntensity = c.start;
        car.dirt->IncreaseDirtIntensity(c.add);
        EXPECT_FLOAT_EQ(car.dirt->DirtIntensity, c.expected) << c.start << " + " << c.add;
    }
}

TEST(CarDirt, SpinningOnLooseGroundDirtiesTheCarAndTheRoadDoesNot) {
    float dirt[2] = {};
    // The same drive on both grounds, so the surface alone makes the difference: index 0 is
    // asphalt, index 1 loose ground.
    for (int loose = 0; loose < 2; ++loose) {
        Scene s;
        if (loose) s.Dirt(); else s.Asphalt();
        wear_test::Car car = s.MakeCar();
        s.Seconds(1.0);
        s.Throttle(*car.controller, 4.0);
        dirt[loose] = car.dirt->DirtIntensity;
        // 4 s of throttle on 4 wheels can add 16 at most, reached only if every wheel slips the
        // whole time.
        EXPECT_LE(dirt[loose], 4.0f * 4.0f + 1e-3f) << "no more than one per second per wheel";
        EXPECT_NEAR(car.paint()->GetFloat("_DirtIntensity"), dirt[loose] / 170.0f, 1e-5f);
    }
    EXPECT_FLOAT_EQ(dirt[0], 0.0f) << "asphalt";
    EXPECT_GT(dirt[1], 0.5f) << "loose ground";
}

TEST(CarDirt, AMenuCarLoadsItsStoredDirtAfterTheFrameAndShowsTheDirtTextures) {
    struct Case {
        float stored;  // below 0: nothing stored
        float expected;
    };
    for (Case c : {Case{-1, 0}, Case{85, 85}, Case{400, 170}, Case{-50, 0}}) {
        Scene s;
        // Only exactly -1 stands for nothing stored. The -50 is really written, to show that a
        // negative stored value is raised to 0, just as 400 is cut to 170.
        if (c.stored != -1) s.store->SetFloat("Kestrel_Dirty", c.stored);
        wear_test::Car car = s.MakeCar(true);
        s.Steps(1);
        EXPECT_FLOAT_EQ(car.dirt->DirtIntensity, c.expected) << c.stored;
        EXPECT_FLOAT_EQ(car.paint()->GetFloat("_DirtIntensity"), c.expected / 170.0f) << c.stored;
        EXPECT_EQ(car.paint()->GetTexture("_DirtMap"), s.dirtMap);
        EXPECT_EQ(car.paint()->GetTexture("_DirtTex"), s.dirtAlbedo);
    }
}

TEST(CarDirt, ADriveCarLoadsOnlyWhenAskedAndNeverStoresByItself) {
    Scene s;
    s.store->SetFloat("Kestrel_Dirty", 30.0f);
    wear_test::Car car = s.MakeCar();
    // The store already holds 30, yet two steps leave the car clean: a drive car does not load by
    // itself.
    s.Steps(2);
    EXPECT_FLOAT_EQ(car.dirt->DirtIntensity, 0.0f);
    // This only asks for the load; the stored value is on the car after the next step.
    car.dirt->SetMaterialDirt();
    s.Steps(1);
    EXPECT_FLOAT_EQ(car.dirt->DirtIntensity, 30.0f);
    // Dirt gathered in a drive is not stored until the scene saves it.
    car.dirt->IncreaseDirtIntensity(50.0f);
    // The car now carries 30 + 50 = 80 while the store still holds 30; the two agree again only
    // after the explicit save.
    s.Steps(5);
    EXPECT_FLOAT_EQ(s.StoredDirt(), 30.0f);
    car.dirt->SaveDirtIntensity();
    EXPECT_FLOAT_EQ(s.StoredDirt(), 80.0f);
}

TEST(CarDirt, TheRepairCleansTheCarAndStoresZero) {
    Scene s;
    s.store->SetFloat("Kestrel_Dirty", 120.0f);
    wear_test::Car car = s.MakeCar();
    s.Steps(1);
    // Loads the stored 120 first, so that the repair has dirt to remove and a stored value to
    // overwrite. If the store kept its 120, the next load would bring the dirt back.
    car.dirt->SetMaterialDirt();
    s.Steps(1);
    ASSERT_FLOAT_EQ(car.dirt->DirtIntensity, 120.0f);
    car.controller->Repair();
    EXPECT_FLOAT_EQ(car.dirt->DirtIntensity, 0.0f);
    EXPECT_FLOAT_EQ(car.paint()->GetFloat("_DirtIntensity"), 0.0f);
    EXPECT_FLOAT_EQ(s.StoredDirt(), 0.0f);
}

}  // namespace
}  // namespace smk
