// A car that falls lands and stays down: the wheels' dampers and the bump stop at full
// compression take the landing's energy instead of throwing the car back into the air.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "vehicle_test_scene.h"

namespace smk {
namespace {

using vehicle_test::Scene;

struct Landing {
    float touchdownSpeed = 0.0f;  // m/s downwards when the first wheel met the ground
    float rebound = 0.0f;         // m the car climbed above where it came to rest
    float restHeight = 0.0f;      // m of the centre of mass above the ground at rest
};

// Drops the generic car with its underbody `height` metres above flat asphalt, level, with no
// input, and watches its centre of mass until long after it has come to rest.
Landing Drop(float height) {
    Scene s;
    s.Ground();
    CarBlueprint b;
    BuiltCar car = s.Car(b, {0.0f, height, 0.0f});
    Rigidbody& body = *car.root->GetComponent<Rigidbody>();
    Landing out;
    bool landed = false;
    float highest = 0.0f;
    for (int i = 0; i < 8 * vehicle_test::kStepsPerSecond; ++i) {
        const float falling = -body.velocity().y;
        s.Steps(1);
        const bool anyDown = std::any_of(car.wheels.begin(), car.wheels.end(),
                                         [](const WheelCollider* w) { return w->isGrounded(); });
        if (!landed && anyDown) {
            landed = true;
            out.touchdownSpeed = falling;
            highest = body.worldCenterOfMass().y;
        }
        if (landed) highest = std::max(highest, body.worldCenterOfMass().y);
    }
    EXPECT_TRUE(landed);
    out.restHeight = body.worldCenterOfMass().y;
    out.rebound = highest - out.restHeight;
    EXPECT_LT(body.velocity().Magnitude(), 0.05f) << "the car has not come to rest";
    EXPECT_GT(car.root->transform().up().y, 0.999f) << "the car has not landed level";
    return out;
}

class DropHeights : public ::testing::TestWithParam<float> {};

TEST_P(DropHeights, LandsWithoutBouncingHigherThanHalfAMetre) {
    const float height = GetParam();
    const Landing l = Drop(height);
    // The fall was real: the car met the ground at close to free-fall speed.
    EXPECT_GT(l.touchdownSpeed, 0.9f * std::sqrt(2.0f * 9.81f * height) - 0.5f);
    std::printf("drop %.0f m: met the ground at %.1f m/s, rebound %.3f m\n", height, l.touchdownSpeed, l.rebound);
    EXPECT_LE(l.rebound, 0.5f) << "a fall of " << height << " m bounced " << l.rebound << " m";
    // And it came to rest on its springs, not on its underbody.
    EXPECT_NEAR(l.restHeight, CarBlueprint{}.centerOfMassHeight, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Falls, DropHeights, ::testing::Values(2.0f, 8.0f, 18.0f));

// A wheel that left the ground meets it again with the damper working on the speed it closes
// at, not on a compression that counted from zero as if it had never been away.
TEST(WheelLanding, TheDamperPushesHarderTheFasterTheWheelLands) {
    float firstPush[2] = {0.0f, 0.0f};
    const float heights[2] = {0.3f, 3.0f};
    for (int k = 0; k < 2; ++k) {
        Scene s;
        s.Ground();
        BuiltCar car = s.Car({}, {0.0f, heights[k], 0.0f});
        for (int i = 0; i < 3 * vehicle_test::kStepsPerSecond && firstPush[k] == 0.0f; ++i) {
            s.Steps(1);
            WheelHit hit;
            if (car.wheels[0]->GetGroundHit(hit)) firstPush[k] = hit.force;
        }
    }
    ASSERT_GT(firstPush[0], 0.0f);
    EXPECT_GT(firstPush[1], 1.5f * firstPush[0]);
}

}  // namespace
}  // namespace smk
