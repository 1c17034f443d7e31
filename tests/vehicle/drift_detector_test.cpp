// The drift flag and angle from the planar velocity of the car: on above 12° and 20 km/h, off
// below 8° or 15 km/h, and nothing in between changes it.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "vehicle/DriftDetector.h"

namespace smk {
namespace {

// The velocity of a car pointing along +z that slides `degrees` to the right at `kmh`.
Vector3 Slide(float degrees, float kmh) {
    return Quaternion::Euler(0.0f, degrees, 0.0f) * Vector3::forward * (kmh / 3.6f);
}

struct Step {
    float angle;
    float kmh;
    bool drifting;  // the flag after this step
};
class DriftFlag : public ::testing::TestWithParam<std::vector<Step>> {};

TEST_P(DriftFlag, FollowsItsOnAndOffThresholds) {
    DriftDetector d;
    for (const Step& s : GetParam()) {
        d.Update(Slide(s.angle, s.kmh), Vector3::forward, Vector3::up, s.kmh);
        EXPECT_EQ(d.drifting(), s.drifting) << s.angle << "° at " << s.kmh;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, DriftFlag,
    ::testing::Values(
        // Comes on past both thresholds, holds through 10°, goes off below 8°.
        std::vector<Step>{{11.0f, 50.0f, false}, {13.0f, 50.0f, true}, {10.0f, 50.0f, true}, {7.0f, 50.0f, false}},
        // Too slow to come on; once on, stays on down to 15 km/h.
        std::vector<Step>{{30.0f, 19.0f, false}, {30.0f, 21.0f, true}, {30.0f, 16.0f, true}, {30.0f, 14.0f, false}},
        // Sliding to the left counts the same.
        std::vector<Step>{{-25.0f, 60.0f, true}, {-9.0f, 60.0f, true}, {-5.0f, 60.0f, false}}));

TEST(DriftDetector, TheAngleIsSignedToTheSideTheCarGoes) {
    float signedAngle = 0.0f;
    EXPECT_NEAR(DriftDetector::Angle(Slide(20.0f, 80.0f), Vector3::forward, Vector3::up, signedAngle), 20.0f, 1e-3f);
    EXPECT_NEAR(signedAngle, 20.0f, 1e-3f);
    EXPECT_NEAR(DriftDetector::Angle(Slide(-35.0f, 80.0f), Vector3::forward, Vector3::up, signedAngle), 35.0f, 1e-3f);
    EXPECT_NEAR(signedAngle, -35.0f, 1e-3f);
    // Standing still there is no angle; the vertical part of the velocity does not count.
    EXPECT_EQ(DriftDetector::Angle(Vector3::up * 5.0f, Vector3::forward, Vector3::up, signedAngle), 0.0f);
}

}  // namespace
}  // namespace smk
