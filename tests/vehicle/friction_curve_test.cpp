// The tyre's friction curve: it rises from nothing to the extremum, where it levels off, eases to
// the asymptote and stays flat beyond; the stiffness scales it all.
#include <gtest/gtest.h>

#include "vehicle/WheelFrictionCurve.h"

namespace smk {
namespace {

constexpr WheelFrictionCurve kCurve{0.2f, 1.0f, 0.8f, 0.75f, 1.0f};
constexpr float kStep = 1e-3f;

TEST(WheelFrictionCurve, RisesFromNothingToTheExtremumWhereItIsFlat) {
    EXPECT_FLOAT_EQ(kCurve.Evaluate(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(kCurve.Evaluate(kCurve.extremumSlip), kCurve.extremumValue);
    float last = 0.0f;
    for (float s = kStep; s <= kCurve.extremumSlip; s += kStep) {
        EXPECT_GT(kCurve.Evaluate(s), last);
        last = kCurve.Evaluate(s);
    }
    // Zero slope at the top: the values either side differ by far less than one step of the rise.
    const float before = kCurve.Evaluate(kCurve.extremumSlip - kStep);
    const float after = kCurve.Evaluate(kCurve.extremumSlip + kStep);
    const float startSlope = kCurve.Evaluate(kStep) / kStep;
    EXPECT_LT((kCurve.extremumValue - before) / kStep, 0.01f * startSlope);
    EXPECT_LT((kCurve.extremumValue - after) / kStep, 0.01f * startSlope);
}

TEST(WheelFrictionCurve, EasesToTheAsymptoteAndStaysFlatBeyond) {
    const float mid = 0.5f * (kCurve.extremumSlip + kCurve.asymptoteSlip);
    EXPECT_LT(kCurve.Evaluate(mid), kCurve.extremumValue);
    EXPECT_GT(kCurve.Evaluate(mid), kCurve.asymptoteValue);
    for (float s : {kCurve.asymptoteSlip, 1.0f, 5.0f, 100.0f})
        EXPECT_FLOAT_EQ(kCurve.Evaluate(s), kCurve.asymptoteValue);
}

TEST(WheelFrictionCurve, TheSignOfTheSlipDoesNotMatterAndTheStiffnessScales) {
    WheelFrictionCurve stiff = kCurve;
    stiff.stiffness = 2.5f;
    for (float s : {0.05f, 0.2f, 0.5f, 2.0f}) {
        EXPECT_FLOAT_EQ(kCurve.Evaluate(-s), kCurve.Evaluate(s));
        EXPECT_FLOAT_EQ(stiff.Evaluate(s), 2.5f * kCurve.Evaluate(s));
    }
    EXPECT_FLOAT_EQ(stiff.Peak(), 2.5f);
}

}  // namespace
}  // namespace smk
