// The car's lamps follow its controller every frame: beams, brake and reverse lights, and the
// indicators blinking.
#include <gtest/gtest.h>

#include "engine/render/Light.h"
#include "vehicle/CarLamps.h"
#include "vehicle_test_scene.h"

namespace smk {
namespace {

using vehicle_test::Scene;

Light* Lamp(Scene& s, GameObject& parent, std::vector<Ref<Light>>& into) {
    Light* l = s.engine.CreateObject("Lamp", &parent)->AddComponent<Light>();
    l->SetEnabled(false);
    into.emplace_back(l);
    return l;
}

TEST(CarLamps, FollowTheBeamsTheBrakeTheReverseGearAndTheIndicators) {
    Scene s;
    s.Ground();
    Light *low = nullptr, *brake = nullptr, *reverse = nullptr, *left = nullptr, *right = nullptr;
    BuiltCar car = s.Car({}, {0.0f, 0.05f, 0.0f}, 0.0f, [&](GameObject& root) {
        auto* lamps = root.AddComponent<CarLamps>();
        low = Lamp(s, root, lamps->headLights);
        brake = Lamp(s, root, lamps->brakeLights);
        reverse = Lamp(s, root, lamps->reverseLights);
        left = Lamp(s, root, lamps->indicatorLeftLights);
        right = Lamp(s, root, lamps->indicatorRightLights);
    });
    s.Steps(1);
    EXPECT_FALSE(low->enabled());
    car.controller->lowBeamHeadLightsOn = true;
    car.controller->highBeamHeadLightsOn = true;
    s.Steps(1);
    EXPECT_TRUE(low->enabled());
    EXPECT_FLOAT_EQ(low->intensity, CarLamps::kHighBeamIntensity);
    car.controller->highBeamHeadLightsOn = false;
    HeldDriverInputs::On(*car.controller).value.brake = 1.0f;
    s.Steps(1);
    EXPECT_FLOAT_EQ(low->intensity, CarLamps::kLowBeamIntensity);
    EXPECT_FLOAT_EQ(brake->intensity, CarLamps::kBrakeIntensity);
    // Holding only the brake on a standing car puts it in reverse.
    s.Seconds(0.5);
    EXPECT_EQ(car.controller->direction(), -1);
    EXPECT_TRUE(reverse->enabled());
    // Left indicator: it blinks, the right one stays dark.
    HeldDriverInputs::On(*car.controller).value.brake = 0.0f;
    car.controller->indicatorsOn = CarController::Indicators::Left;
    int on = 0, off = 0;
    for (int i = 0; i < 50; ++i) {
        s.Steps(1);
        (left->enabled() ? on : off) += 1;
        EXPECT_FALSE(right->enabled());
    }
    EXPECT_GT(on, 10);
    EXPECT_GT(off, 10);
}

}  // namespace
}  // namespace smk
