// The package's settings: the on-screen controller's modes 0 to 3, the shared ground table looked
// up by physics material, the road entries and the handling presets.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsMaterial.h"
#include "vehicle/VehicleSettings.h"

namespace smk {
namespace {

// Checks that the settings' integer setters accept values in range, refuse others without
// disturbing what was stored, and raise their change events. Each test builds its own engine and
// takes the settings by reference from VehicleSettings::Of, so a setter call is seen by the
// getters that follow it. The tests that count events subscribe before the first setter call, so
// the totals cover the whole test. The ground test only reads, checking that lookups fall back to
// a default entry instead of failing.
TEST(VehicleSettings, TakesControllerModesZeroToThreeAndTellsWhenTheyChange) {
    Engine engine({1, false});
    VehicleSettings& s = VehicleSettings::Of(engine);
    int changes = 0;
    s.controllerChanged.Subscribe([&] { ++changes; });
    for (int mode = 0; mode <= 3; ++mode) {
        EXPECT_TRUE(s.SetMobileController(mode));
        EXPECT_EQ(static_cast<int>(s.mobileController()), mode);
    }
    EXPECT_EQ(changes, 3);  // mode 0 was already set
    EXPECT_FALSE(s.SetMobileController(5));
    EXPECT_FALSE(s.SetMobileController(-1));
    // The refused 5 and -1 leave the loop's last mode, 3, in place.
    EXPECT_EQ(s.mobileController(), VehicleSettings::MobileController::Joystick);
    // The on/off switch raises the same event as the mode, taking the count from 3 to 4.
    s.SetMobileControllerEnabled(true);
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(&VehicleSettings::Of(engine), &s);
}

TEST(VehicleSettings, TheMobileControllerTypeSwitchesTheOnScreenControlsOn) {
    Engine engine({1, false});
    VehicleSettings& s = VehicleSettings::Of(engine);
    EXPECT_TRUE(s.SetControllerType(static_cast<int>(VehicleSettings::ControllerType::Mobile)));
    EXPECT_TRUE(s.mobileControllerEnabled());
    EXPECT_TRUE(s.SetControllerType(static_cast<int>(VehicleSettings::ControllerType::Keyboard)));
    EXPECT_FALSE(s.mobileControllerEnabled());
    EXPECT_FALSE(s.SetControllerType(9));
    EXPECT_EQ(s.controllerType(), VehicleSettings::ControllerType::Keyboard);
}

TEST(VehicleSettings, FindsTheGroundEntryByTheMaterialsName) {
    Engine engine({1, false});
    const VehicleSettings& s = VehicleSettings::Of(engine);
    // These are new objects, separate from the ones the settings hold, so a match has to come from
    // the name and not from the pointer.
    const PhysicsMaterial dirt("Dirt"), grass("Grass"), concrete("Concrete"), unknown("Ice");
    EXPECT_EQ(s.GroundIndexOf(s.asphaltMaterial.get()), VehicleSettings::kAsphaltEntry);
    EXPECT_EQ(s.GroundIndexOf(&dirt), VehicleSettings::kOffRoadEntry);
    EXPECT_EQ(s.GroundIndexOf(&grass), VehicleSettings::kOffRoadEntry);
    EXPECT_EQ(s.GroundIndexOf(&concrete), VehicleSettings::kSecondRoadEntry);
    EXPECT_EQ(s.GroundIndexOf(&unknown), s.defaultGroundIndex);
    EXPECT_EQ(s.GroundIndexOf(nullptr), s.defaultGroundIndex);
    EXPECT_TRUE(s.IsRoad(VehicleSettings::kAsphaltEntry));
    EXPECT_FALSE(s.IsRoad(VehicleSettings::kOffRoadEntry));
    EXPECT_TRUE(s.IsRoad(VehicleSettings::kSecondRoadEntry));
    EXPECT_FALSE(s.IsRoad(7));
    // Comparing addresses shows that an index past the table returns the default entry itself, not
    // a copy or a blank one.
    EXPECT_EQ(&s.Ground(99), &s.Ground(s.defaultGroundIndex));
    EXPECT_TRUE(s.IsAsphalt(s.asphaltMaterial.get()));
    EXPECT_FALSE(s.IsAsphalt(&dirt));
}

TEST(VehicleSettings, ChoosesHandlingPresetsByIndex) {
    Engine engine({1, false});
    VehicleSettings& s = VehicleSettings::Of(engine);
    int changes = 0;
    s.behaviorChanged.Subscribe([&] { ++changes; });
    EXPECT_TRUE(s.SetBehavior(VehicleSettings::kGripBehaviour));
    EXPECT_EQ(s.selectedBehavior().name, "Grip");
    EXPECT_TRUE(s.SetBehavior(VehicleSettings::kDriftBehaviour));
    EXPECT_EQ(s.selectedBehavior().name, "Drift");
    EXPECT_FALSE(s.SetBehavior(17));
    EXPECT_EQ(s.behaviorSelectedIndex(), VehicleSettings::kDriftBehaviour);
    // Two accepted choices make 2; the refused 17 raises nothing.
    EXPECT_EQ(changes, 2);
    // The drift preset lets the rear go more than the front; grip keeps the car on its line.
    EXPECT_GT(s.behaviorTypes[VehicleSettings::kDriftBehaviour].frontSidewaysGrip,
              s.behaviorTypes[VehicleSettings::kDriftBehaviour].rearSidewaysGrip);
    EXPECT_TRUE(s.behaviorTypes[VehicleSettings::kGripBehaviour].ESP);
}

}  // namespace
}  // namespace smk
