/*
 * Covers the arithmetic and geometry of the vector types, mostly Vector3, with spot checks of
 * Vector2 and Vector4. Exact equality is used where the result is representable or must be
 * returned unchanged, and a tolerance where a square root or division brings in rounding. Much of
 * it concerns degenerate input: zero vectors, parallel vectors, and steps longer than the distance
 * left. The SmoothDamp test differs from the others in feeding each result and velocity into the
 * next call.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace smk {
namespace {

constexpr float kTolerance = 1e-5f;

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = kTolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct CrossCase {
    Vector3 a, b, expected;
};

// The axes follow a cycle, right, up, forward, in which the cross product of two neighbours gives
// the third. Swapping the operands flips the sign, and parallel vectors give zero.
TEST(MathVector, CrossIsLeftHandedWithYUpZForward) {
    const CrossCase cases[] = {
        {Vector3::right, Vector3::up, Vector3::forward},
        {Vector3::up, Vector3::forward, Vector3::right},
        {Vector3::forward, Vector3::right, Vector3::up},
        {Vector3::up, Vector3::right, Vector3::back},
        {{1, 2, 3}, {1, 2, 3}, Vector3::zero},
    };
    for (const auto& c : cases) EXPECT_EQ(Vector3::Cross(c.a, c.b), c.expected);
    const Vector3 a{1.0f, -2.0f, 0.5f};
    const Vector3 b{3.0f, 1.0f, -1.0f};
    const Vector3 c = Vector3::Cross(a, b);
    // The product is perpendicular to both inputs. Here c is (1.5, 2.5, 7), and its dot with a is
    // 1.5 - 5 + 3.5 = 0.
    EXPECT_NEAR(Vector3::Dot(c, a), 0.0f, kTolerance);
    EXPECT_NEAR(Vector3::Dot(c, b), 0.0f, kTolerance);
}

TEST(MathVector, ConstantsAndOperators) {
    EXPECT_EQ(Vector3::one - Vector3::one, Vector3::zero);
    EXPECT_EQ(Vector3::left, -Vector3::right);
    EXPECT_EQ(Vector3::down, -Vector3::up);
    EXPECT_EQ(Vector3::back, -Vector3::forward);
    EXPECT_EQ(Vector3(1, 2, 3) * 2.0f, Vector3(2, 4, 6));
    EXPECT_EQ(2.0f * Vector3(1, 2, 3), Vector3(2, 4, 6));
    EXPECT_EQ(Vector3(2, 4, 6) / 2.0f, Vector3(1, 2, 3));
    EXPECT_EQ(Vector3::Scale({1, 2, 3}, {4, 5, 6}), Vector3(4, 10, 18));
    // Equality must tell apart components that differ by only 0.0001, so a loose comparison would
    // fail here.
    EXPECT_NE(Vector3(1, 2, 3), Vector3(1, 2, 3.0001f));
    Vector3 v{1, 1, 1};
    v += Vector3::up;
    v *= 3.0f;
    // The steps apply in order: (1, 1, 1) becomes (1, 2, 1) and then (3, 6, 3).
    EXPECT_EQ(v, Vector3(3, 6, 3));
    EXPECT_EQ(Vector2::up + Vector2::right, Vector2(1, 1));
    EXPECT_EQ(Vector4(1, 2, 3, 4) - Vector4::one, Vector4(0, 1, 2, 3));
    EXPECT_EQ(Vector3(Vector2(1, 2), 3).ToVector2(), Vector2(1, 2));
}

TEST(MathVector, NormalizedKeepsDirectionAndZeroStaysZero) {
    ExpectNear(Vector3(0, 3, 4).Normalized(), {0.0f, 0.6f, 0.8f});
    EXPECT_NEAR(Vector3(-7, 2, 9).Normalized().Magnitude(), 1.0f, kTolerance);
    EXPECT_EQ(Vector3::zero.Normalized(), Vector3::zero);
    // The length 1e-7 is not zero but counts as too short to have a direction, so the result is
    // zero and not the unit x vector.
    EXPECT_EQ(Vector3(1e-7f, 0, 0).Normalized(), Vector3::zero);
    EXPECT_EQ(Vector2::zero.Normalized(), Vector2::zero);
    EXPECT_EQ(Vector4::zero.Normalized(), Vector4::zero);
    EXPECT_FLOAT_EQ(Vector2(3, 4).Magnitude(), 5.0f);
    EXPECT_FLOAT_EQ(Vector3(1, 2, 2).SqrMagnitude(), 9.0f);
    EXPECT_FLOAT_EQ(Vector3::Distance({1, 1, 1}, {1, 4, 5}), 5.0f);
}

struct AngleCase {
    Vector3 from, to, axis;
    float unsignedDegrees;
    float signedDegrees;
};

// The axis decides the sign: about up, forward to right is +90 and forward to left is -90. For
// opposite vectors the cross product is zero and cannot choose a side, so +180 is the expected
// answer. A zero vector has no direction and gives 0.
TEST(MathVector, AnglesInDegrees) {
    const AngleCase cases[] = {
        {Vector3::forward, Vector3::right, Vector3::up, 90.0f, 90.0f},
        {Vector3::forward, Vector3::left, Vector3::up, 90.0f, -90.0f},
        {Vector3::forward, Vector3::back, Vector3::up, 180.0f, 180.0f},
        {Vector3::forward, {1, 0, 1}, Vector3::up, 45.0f, 45.0f},
        {Vector3::forward, Vector3::forward, Vector3::up, 0.0f, 0.0f},
        {Vector3::zero, Vector3::forward, Vector3::up, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.unsignedDegrees, 1e-3f);
        EXPECT_NEAR(Vector3::SignedAngle(c.from, c.to, c.axis), c.signedDegrees, 1e-3f);
    }
    EXPECT_NEAR(Vector2::Angle(Vector2::right, Vector2::up), 90.0f, 1e-3f);
    // In two dimensions the turn from right to up, counterclockwise with y pointing up, is the
    // positive one.
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::right, Vector2::up), 90.0f, 1e-3f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::up, Vector2::right), -90.0f, 1e-3f);
}

TEST(MathVector, ProjectionsSplitAVector) {
    const Vector3 v{3.0f, 4.0f, -2.0f};
    // The normal has length 2 on purpose, so the projection must divide by its squared length: the
    // dot product is 8, 8 / 4 = 2, and 2 times the normal gives y = 4.
    const Vector3 normal{0.0f, 2.0f, 0.0f};
    ExpectNear(Vector3::Project(v, normal), {0.0f, 4.0f, 0.0f});
    ExpectNear(Vector3::ProjectOnPlane(v, normal), {3.0f, 0.0f, -2.0f});
    ExpectNear(Vector3::Project(v, normal) + Vector3::ProjectOnPlane(v, normal), v);
    // A zero normal has a squared length of 0, so dividing by it has to be avoided; the result is
    // zero.
    EXPECT_EQ(Vector3::Project(v, Vector3::zero), Vector3::zero);
    ExpectNear(Vector3::ClampMagnitude({0, 30, 40}, 5.0f), {0.0f, 3.0f, 4.0f});
    // A vector already shorter than the limit must come back exactly as it was, not be stretched
    // to length 10.
    EXPECT_EQ(Vector3::ClampMagnitude({0, 3, 4}, 10.0f), Vector3(0, 3, 4));
    EXPECT_FLOAT_EQ(Vector2::ClampMagnitude({30, 40}, 5.0f).Magnitude(), 5.0f);
}

TEST(MathVector, LerpClampsAndMoveTowardsNeverOvershoots) {
    const Vector3 a{0, 0, 0};
    const Vector3 b{10, -10, 20};
    EXPECT_EQ(Vector3::Lerp(a, b, 0.5f), Vector3(5, -5, 10));
    EXPECT_EQ(Vector3::Lerp(a, b, 2.0f), b);
    EXPECT_EQ(Vector3::Lerp(a, b, -1.0f), a);
    EXPECT_EQ(Vector3::LerpUnclamped(a, b, 2.0f), Vector3(20, -20, 40));
    EXPECT_EQ(Vector2::Lerp({0, 0}, {2, 4}, 1.5f), Vector2(2, 4));
    EXPECT_EQ(Vector4::Lerp(Vector4::zero, Vector4::one, 0.25f), Vector4(0.25f, 0.25f, 0.25f, 0.25f));

    const Vector3 target{3, 4, 0};
    // The target is 5 away, so a step of 2.5 lands halfway.
    ExpectNear(Vector3::MoveTowards(Vector3::zero, target, 2.5f), {1.5f, 2.0f, 0.0f});
    EXPECT_EQ(Vector3::MoveTowards(Vector3::zero, target, 6.0f), target);
    // With no distance left there is no direction to normalize, and dividing by the distance would
    // give NaN; the target itself must be returned.
    EXPECT_EQ(Vector3::MoveTowards(target, target, 1.0f), target);
    EXPECT_EQ(Vector2::MoveTowards({0, 0}, {0, 1}, 5.0f), Vector2(0, 1));
}

TEST(MathVector, SmoothDampSettlesOnTheTargetWithoutPassingIt) {
    const Vector3 target{10.0f, 0.0f, -5.0f};
    Vector3 position = Vector3::zero;
    Vector3 velocity = Vector3::zero;
    constexpr float kStep = 0.02f;
    float lastDistance = Vector3::Distance(position, target);
    for (int i = 0; i < 500; ++i) {
        // velocity is updated by the call and must be carried to the next one, or the motion would
        // restart at each step. Infinity lifts the speed limit. The 500 steps of 0.02 cover 10
        // units of time against a smoothing time of 0.3, which leaves ample room to settle.
        position = Mathf::SmoothDamp(position, target, velocity, 0.3f, Mathf::Infinity, kStep);
        const float distance = Vector3::Distance(position, target);
        ASSERT_LE(distance, lastDistance + kTolerance);
        // The motion starts at the origin, so the target vector is also the direction of travel. A
        // positive dot product would mean that the position lies beyond the target.
        ASSERT_LE(Vector3::Dot(position - target, target), kTolerance);  // never past the target
        lastDistance = distance;
    }
    ExpectNear(position, target, 1e-3f);
    // A zero step moves nothing.
    Vector3 still = Vector3::zero;
    // The starting velocity is not zero, so the check below can show that a zero step leaves it
    // alone. A velocity worked out by dividing by the step would break here.
    Vector3 stillVelocity{1, 2, 3};
    EXPECT_EQ(Vector3::SmoothDamp(still, target, stillVelocity, 0.3f, 10.0f, 0.0f), still);
    EXPECT_EQ(stillVelocity, Vector3(1, 2, 3));
}

}  // namespace
}  // namespace smk
