// How a car's weight shares out over its wheels: the shares add up to the mass and balance about
// the centre of mass.
#include <gtest/gtest.h>

#include "vehicle/SuspensionLoad.h"

namespace smk {
namespace {

struct Layout {
    float comForward;  // where the centre of mass sits, from the middle of the wheelbase
    float comSide;
};
class SprungMasses : public ::testing::TestWithParam<Layout> {};

TEST_P(SprungMasses, AddUpToTheMassAndBalanceAboutTheCentreOfMass) {
    const float mass = 1400.0f;
    const Vector3 com{GetParam().comSide, 0.4f, GetParam().comForward};
    const std::vector<Vector3> wheels{{-0.8f, 0, 1.3f}, {0.8f, 0, 1.3f}, {-0.8f, 0, -1.3f}, {0.8f, 0, -1.3f}};
    std::vector<Vector3> local;
    for (const Vector3& w : wheels) local.push_back(w - com);
    const std::vector<float> m = SuspensionLoad::SprungMasses(local, mass);
    float sum = 0.0f, momentX = 0.0f, momentZ = 0.0f;
    for (size_t i = 0; i < m.size(); ++i) {
        EXPECT_GE(m[i], 0.0f);
        sum += m[i];
        momentX += m[i] * local[i].x;
        momentZ += m[i] * local[i].z;
    }
    EXPECT_NEAR(sum, mass, 1e-2f);
    EXPECT_NEAR(momentX, 0.0f, 1e-1f);
    EXPECT_NEAR(momentZ, 0.0f, 1e-1f);
    // A centre of mass toward the front puts more on the front wheels.
    if (GetParam().comForward > 0.0f) {
        EXPECT_GT(m[0] + m[1], m[2] + m[3]);
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, SprungMasses,
                         ::testing::Values(Layout{0.0f, 0.0f}, Layout{0.3f, 0.0f}, Layout{-0.2f, 0.1f}));

TEST(SprungMasses, AWheelInALineSharesEvenly) {
    const std::vector<float> m = SuspensionLoad::SprungMasses({{0, 0, 1}, {0, 0, -1}}, 100.0f);
    ASSERT_EQ(m.size(), 2u);
    EXPECT_FLOAT_EQ(m[0] + m[1], 100.0f);
    EXPECT_TRUE(SuspensionLoad::SprungMasses({}, 100.0f).empty());
}

}  // namespace
}  // namespace smk
