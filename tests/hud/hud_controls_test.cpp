// The driving HUD's rules: the map camera's zoom by speed, the rev needle's red zone, the gear
// display, and the on-screen controls fed into the car's touch record.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/store/MemorySavedStore.h"
#include "hud/DashboardInputs.h"
#include "hud/DashboardReadout.h"
#include "hud/MiniMapCameraFOV.h"
#include "hud/TouchControlButton.h"
#include "hud/TouchControls.h"
#include "vehicle/CarBuilder.h"
#include "vehicle/CarController.h"
#include "vehicle/TouchInputRecord.h"
#include "vehicle/VehicleRegistry.h"
#include "vehicle/VehicleSettings.h"

namespace smk {
namespace {

TEST(MiniMapZoom, WidensAndReachesFurtherWithSpeed) {
    struct Case {
        // Both values grow evenly up to 150 km/h and then stay. Halfway, at 75, the view is 60 +
        // 15 = 75 degrees and the far plane 250 + 175 = 425. Speeds of 220 and -20 are held to the
        // ends of the range.
        float kmh, fov, far;
    } cases[] = {{0, 60, 250}, {75, 75, 425}, {150, 90, 600}, {220, 90, 600}, {-20, 60, 250}};
    for (const Case& c : cases) {
        const auto v = MiniMapCameraFOV::ViewAt(c.kmh);
        EXPECT_FLOAT_EQ(v.fieldOfView, c.fov) << c.kmh;
        EXPECT_FLOAT_EQ(v.farClip, c.far) << c.kmh;
    }
}

// The limit itself counts as red, and so does a needle beyond the maximum.
TEST(RevNeedle, RedFromTwoThousandBelowTheMaximum) {
    EXPECT_TRUE(DashboardInputs::InRedZone(6000.0f, 8000.0f));   // exactly 2000 below
    EXPECT_FALSE(DashboardInputs::InRedZone(5999.0f, 8000.0f));  // 2001 below
    EXPECT_TRUE(DashboardInputs::InRedZone(8200.0f, 8000.0f));
}

TEST(GearDisplay, ReverseNeutralAndNumbered) {
    // A first argument of -1 gives reverse and a true second one gives neutral, even though gear 0
    // would otherwise read 1. The last argument counts from zero, so 2 shows as 3.
    EXPECT_EQ(DashboardReadout::GearLabel(-1, false, 0), "R");
    EXPECT_EQ(DashboardReadout::GearLabel(1, true, 0), "N");
    EXPECT_EQ(DashboardReadout::GearLabel(1, false, 2), "3");
}

// Gives the tests one engine with a saved store and the mobile controller switched on. A test
// first registers a car and then makes the controls, which find the car through the registry.
class ControlsTest : public ::testing::Test {
protected:
    ControlsTest() : engine({1, false}), store(std::make_shared<MemorySavedStore>()) {
        engine.services().Set<ISavedStore>(store);
        VehicleSettings::Of(engine).SetMobileControllerEnabled(true);
    }
    TouchControlButton* Button(const char* name) {
        return engine.CreateObject(name)->AddComponent<TouchControlButton>();
    }
    CarController* Car(bool nitro) {
        GameObject* root = CarBuilder::Build(engine, {}).root;
        auto* car = root->GetComponentInChildren<CarController>(true);
        // Set before the car is registered, so whoever looks at the player's car finds its nitro
        // already decided.
        car->useNOS = nitro;
        VehicleRegistry::Of(engine).RegisterPlayerVehicle(car, true, true);
        return car;
    }
    void Steps(int n) { engine.Step(n, 0.02); }
    Engine engine;
    std::shared_ptr<MemorySavedStore> store;
};

TEST_F(ControlsTest, LeftAndRightTogetherSteerStraightAndTheWheelAdds) {
    Car(false);
    auto* tc = engine.CreateObject("TouchControls")->AddComponent<TouchControls>();
    tc->leftButton = Button("Left");
    tc->rightButton = Button("Right");
    // Lets the controls start before a button is pressed.
    Steps(1);
    tc->leftButton->input = 1;
    tc->rightButton->input = 1;
    Steps(1);
    // Left counts as -1 and right as +1, so the two cancel out. With left released, the right
    // button's +1 remains.
    EXPECT_FLOAT_EQ(TouchInputRecord::Of(engine).steerInput, 0.0f);
    tc->leftButton->input = 0;
    Steps(1);
    EXPECT_FLOAT_EQ(TouchInputRecord::Of(engine).steerInput, 1.0f);
}

// The step that first sees a new car still shows the old layout, since the layout works from what
// the feed read the step before. Checks on the button need two steps after a change of car.
TEST_F(ControlsTest, NitroButtonFollowsTheCarAStepAfterTheFeedReadsIt) {
    CarController* plain = Car(false);
    auto* tc = engine.CreateObject("TouchControls")->AddComponent<TouchControls>();
    tc->NOSButton = Button("Nitro");
    Steps(2);
    EXPECT_FALSE(tc->NOSButton->gameObject().activeSelf());
    // The old car goes first, so that the one with nitro is the only car left to read.
    VehicleRegistry::Of(engine).DestroyVehicle(plain);
    Car(true);
    Steps(1);  // the feed reads the new car
    Steps(1);  // the layout shows its nitro
    EXPECT_TRUE(tc->NOSButton->gameObject().activeSelf());
}

TEST_F(ControlsTest, TiltModeMovesTheBrakeAndTouchModeBringsItBack) {
    Car(false);
    auto* tc = engine.CreateObject("TouchControls")->AddComponent<TouchControls>();
    tc->leftButton = Button("Left");
    tc->brakeButton = Button("Brake");
    tc->leftButton->transform().SetPosition({100, 100, 0});
    tc->brakeButton->transform().SetPosition({1500, 100, 0});
    // A step with the brake at its own place, before the mode changes: x = 1500 is where touch
    // mode has to bring it back to.
    Steps(1);
    VehicleSettings::Of(engine).SetMobileController(VehicleSettings::MobileController::Gyro);
    Steps(1);
    // The brake takes the place of the left button, which hides because tilting does the steering.
    // Changing the position of the left button therefore moves the brake in tilt mode too.
    EXPECT_FLOAT_EQ(tc->brakeButton->transform().position().x, 100.0f);
    EXPECT_FALSE(tc->leftButton->gameObject().activeSelf());
    VehicleSettings::Of(engine).SetMobileController(VehicleSettings::MobileController::TouchScreen);
    Steps(1);
    EXPECT_FLOAT_EQ(tc->brakeButton->transform().position().x, 1500.0f);
    EXPECT_TRUE(tc->leftButton->gameObject().activeSelf());
}

}  // namespace
}  // namespace smk
