/*
 * Pins down the rotation conventions and edge cases of Quaternion: handedness, Euler order,
 * read-back, look rotation, blending and stepping. Rotations are mostly compared through
 * ExpectSameRotation, which looks at where probe vectors land instead of at raw components.
 * ComposedZXY builds the reference for Euler out of single-axis turns, so the AngleAxis test is
 * the base that the Euler tests rest on. Exact equality is kept for results that must be returned
 * unchanged, such as the identity for a zero axis.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Quaternion.h"

namespace smk {
namespace {

constexpr float kTolerance = 1e-4f;
// One vector is not enough to identify a rotation, because a turn about that vector leaves it in
// place. The three axes settle it, and the two oblique vectors add mixed signs and lengths other
// than one.
const Vector3 kProbes[] = {Vector3::forward, Vector3::up, Vector3::right, {1.0f, 2.0f, 3.0f}, {-0.3f, 0.8f, -2.0f}};

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = kTolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Two quaternions are the same rotation when they move every probe vector to the same place.
void ExpectSameRotation(const Quaternion& actual, const Quaternion& expected) {
    // Comparing components would reject q against -q, although both rotate vectors identically.
    for (const Vector3& v : kProbes) ExpectNear(actual * v, expected * v);
}

// In a product the rightmost factor acts on the vector first, so this rolls about z, then pitches
// about x, then yaws about y. Reordering the factors changes the convention that Euler is held to.
Quaternion ComposedZXY(float x, float y, float z) {
    return Quaternion::AngleAxis(y, Vector3::up) * Quaternion::AngleAxis(x, Vector3::right) *
           Quaternion::AngleAxis(z, Vector3::forward);
}

TEST(MathQuaternion, PositiveTurnsAreLeftHanded) {
    ExpectNear(Quaternion::AngleAxis(90.0f, Vector3::up) * Vector3::forward, Vector3::right);
    ExpectNear(Quaternion::AngleAxis(90.0f, Vector3::right) * Vector3::forward, Vector3::down);
    ExpectNear(Quaternion::AngleAxis(90.0f, Vector3::forward) * Vector3::up, Vector3::left);
    // A zero axis gives no direction to turn about, so the angle is ignored and the result must be
    // exactly the identity.
    EXPECT_EQ(Quaternion::AngleAxis(45.0f, Vector3::zero), Quaternion::identity);
    EXPECT_EQ(Quaternion{}, Quaternion::identity);
}

struct EulerCase {
    float x, y, z;
};

// Besides plain angles, the table holds turns beyond 360 (370, 400, 725 act as 10, 40, 5),
// negative angles, and pitches of 90 and -90, where yaw and roll turn about the same line. Both
// the Euler and the read-back test walk it, so a new row must suit both.
const EulerCase kEulerTable[] = {
    {0, 0, 0},       {30, 0, 0},      {0, 45, 0},      {0, 0, 60},      {10, 20, 30},   {-10, -20, -30},
    {45, 135, -60},  {370, 400, 725}, {-390, -45, 1000}, {89, 10, 20},  {90, 30, 0},    {-90, 50, 0},
    {90, 90, 0},     {270, 10, 10},   {180, 0, 0},     {0, 180, 180},   {359.9f, 0.1f, 359.5f}, {120, -200, 45},
};

TEST(MathQuaternion, EulerAppliesZThenXThenY) {
    for (const auto& e : kEulerTable) {
        SCOPED_TRACE(testing::Message() << e.x << ", " << e.y << ", " << e.z);
        ExpectSameRotation(Quaternion::Euler(e.x, e.y, e.z), ComposedZXY(e.x, e.y, e.z));
    }
    // Pitching first points the nose down; the yaw after it leaves straight down alone.
    ExpectNear(Quaternion::Euler(90.0f, 90.0f, 0.0f) * Vector3::forward, Vector3::down);
    // Roll first tips up to the left; the pitch after it turns about that same left-right line.
    ExpectNear(Quaternion::Euler(90.0f, 0.0f, 90.0f) * Vector3::up, Vector3::left);
    // Roll then yaw: up goes left, then left turns to forward.
    ExpectNear(Quaternion::Euler(0.0f, 90.0f, 90.0f) * Vector3::up, Vector3::forward);
}

TEST(MathQuaternion, EulerAnglesReadBackInRangeAndRebuildTheRotation) {
    for (const auto& e : kEulerTable) {
        SCOPED_TRACE(testing::Message() << e.x << ", " << e.y << ", " << e.z);
        const Quaternion q = Quaternion::Euler(e.x, e.y, e.z);
        const Vector3 back = q.eulerAngles();
        for (float component : {back.x, back.y, back.z}) {
            EXPECT_GE(component, 0.0f);
            // The range is half-open: a full turn has to read back as 0, so a tiny negative angle
            // must not be rounded up to 360.
            EXPECT_LT(component, 360.0f);
        }
        // The angles are not compared with the input because different triples can mean one
        // rotation: (180, 0, 0) and (0, 180, 180) in the table are the same turn. Rebuilding the
        // rotation is the check that holds for both.
        ExpectSameRotation(Quaternion::Euler(back), q);
    }
}

struct ReadBackCase {
    Vector3 input;
    Vector3 expected;
};

// These inputs keep the pitch strictly between -90 and 90, where a rotation has a single triple
// modulo 360, so the angles can be compared directly. A row such as (120, 0, 0) would not belong
// here.
TEST(MathQuaternion, SimpleEulerAnglesReadBackAsTheSameAngleMod360) {
    const ReadBackCase cases[] = {
        {{30, 0, 0}, {30, 0, 0}},    {{-30, 0, 0}, {330, 0, 0}},   {{0, 400, 0}, {0, 40, 0}},
        {{0, 0, -90}, {0, 0, 270}},  {{10, 20, 30}, {10, 20, 30}}, {{-10, -20, -30}, {350, 340, 330}},
        {{0, -720, 0}, {0, 0, 0}},   {{45, 190, 5}, {45, 190, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.input.x << ", " << c.input.y << ", " << c.input.z);
        const Vector3 back = Quaternion::Euler(c.input).eulerAngles();
        // Near 0/360 either side is the same angle; compare on the circle.
        for (int i = 0; i < 3; ++i) {
            const float got = i == 0 ? back.x : (i == 1 ? back.y : back.z);
            const float want = i == 0 ? c.expected.x : (i == 1 ? c.expected.y : c.expected.z);
            // Takes the shorter way round the circle: for 359.9995 against 0, diff is 359.9995 and
            // 360 - diff is 0.0005, which passes.
            const float diff = std::fmod(std::fabs(got - want), 360.0f);
            EXPECT_LT(std::fmin(diff, 360.0f - diff), 1e-3f) << "component " << i << " got " << got;
        }
    }
}

// At a pitch of 90 only yaw minus roll affects the rotation, so the split between them is a
// choice. Read-back reports roll as 0 and puts the whole turn, here 30, in yaw.
TEST(MathQuaternion, StraightUpOrDownPutsTheTurnInYaw) {
    const Vector3 down = Quaternion::Euler(90.0f, 30.0f, 0.0f).eulerAngles();
    EXPECT_NEAR(down.x, 90.0f, 1e-3f);
    EXPECT_NEAR(down.y, 30.0f, 1e-2f);
    EXPECT_NEAR(down.z, 0.0f, 1e-6f);
}

TEST(MathQuaternion, LookRotationPointsForwardWithUpOnTop) {
    const Vector3 directions[] = {Vector3::forward, Vector3::back,        Vector3::right,         Vector3::left,
                                  {1, 1, 1},        {0.0f, -1.0f, 1.0f},  {3.0f, 0.0f, -4.0f},    {0.1f, 5.0f, 0.2f}};
    // The second up is tilted and not of unit length, so a version that assumed world up or a
    // normalized argument would fail the level check below.
    const Vector3 ups[] = {Vector3::up, {0.2f, 1.0f, 0.1f}};
    for (const Vector3& up : ups) {
        for (const Vector3& dir : directions) {
            SCOPED_TRACE(testing::Message() << dir.x << ", " << dir.y << ", " << dir.z);
            const Quaternion q = Quaternion::LookRotation(dir, up);
            ExpectNear(q * Vector3::forward, dir.Normalized());
            // Only the sign is checked, because the rotated up matches the given up just when the
            // direction is perpendicular to it. For a sloping direction it leans away but must not
            // flip over.
            EXPECT_GE(Vector3::Dot(q * Vector3::up, up), 0.0f);
            // The car's right stays level with respect to the given up.
            EXPECT_NEAR(Vector3::Dot(q * Vector3::right, up), 0.0f, kTolerance);
            // The dot of a quaternion with itself is its squared length, so this checks that the
            // result is a unit quaternion.
            EXPECT_NEAR(std::fabs(Quaternion::Dot(q, q)), 1.0f, kTolerance);
        }
    }
    // A zero direction cannot be normalized, so the identity is the defined answer.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero), Quaternion::identity);
    ExpectSameRotation(Quaternion::LookRotation(Vector3::forward), Quaternion::identity);
    // Up parallel to forward still looks the right way.
    ExpectNear(Quaternion::LookRotation(Vector3::up, Vector3::up) * Vector3::forward, Vector3::up);
}

TEST(MathQuaternion, NlerpHitsItsEndsAndTakesTheShortWay) {
    const Quaternion a = Quaternion::Euler(10.0f, 20.0f, 30.0f);
    const Quaternion b = Quaternion::Euler(-40.0f, 100.0f, 5.0f);
    ExpectSameRotation(Quaternion::Lerp(a, b, 0.0f), a);
    ExpectSameRotation(Quaternion::Lerp(a, b, 1.0f), b);
    // t is clamped.
    ExpectSameRotation(Quaternion::Lerp(a, b, -1.0f), a);
    ExpectSameRotation(Quaternion::Lerp(a, b, 2.0f), b);
    // The negated quaternion is the same rotation and must give the same blend.
    const Quaternion negB{-b.x, -b.y, -b.z, -b.w};
    ExpectSameRotation(Quaternion::Lerp(a, negB, 0.5f), Quaternion::Lerp(a, b, 0.5f));
    // Short way: 170 degrees apart, the midpoint is 85 from each end rather than 95.
    const Quaternion far = Quaternion::AngleAxis(170.0f, Vector3::up);
    // far has w = cos 85, about 0.087, so its negation has a negative dot product with the
    // identity. The blend must flip one end to stay on the 170 degree arc.
    const Quaternion farNegated{-far.x, -far.y, -far.z, -far.w};
    const Quaternion mid = Quaternion::Lerp(Quaternion::identity, farNegated, 0.5f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, mid), 85.0f, 1e-3f);
    ExpectNear(mid * Vector3::forward, Quaternion::AngleAxis(85.0f, Vector3::up) * Vector3::forward);
    // The straight midpoint of these two ends has a length of only about 0.74, so this fails
    // unless Lerp normalizes its result.
    EXPECT_NEAR(Quaternion::Dot(mid, mid), 1.0f, 1e-6f);
}

// The angle from the start must grow in proportion to t: 0.25 of 120 degrees gives 30. A
// normalized straight blend meets this at the ends and the middle, but not at 0.25 and 0.75.
TEST(MathQuaternion, SlerpMovesAtAnEvenRate) {
    const Quaternion a = Quaternion::identity;
    const Quaternion b = Quaternion::AngleAxis(120.0f, Vector3{1, 1, 0});
    for (float t : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
        EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, b, t)), 120.0f * t, 1e-3f) << t;
    }
    ExpectSameRotation(Quaternion::Slerp(a, b, 3.0f), b);
    // Short way, as for nlerp.
    const Quaternion far = Quaternion::AngleAxis(170.0f, Vector3::up);
    const Quaternion farNegated{-far.x, -far.y, -far.z, -far.w};
    // A quarter of the short 170 degree arc is 42.5; going the long way round, 190 degrees, would
    // give 47.5.
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, farNegated, 0.25f)), 42.5f, 1e-3f);
    ExpectSameRotation(Quaternion::Slerp(a, farNegated, 0.5f), Quaternion::AngleAxis(85.0f, Vector3::up));
}

TEST(MathQuaternion, InverseFromToAngleAndRotateTowards) {
    const Quaternion q = Quaternion::Euler(33.0f, -71.0f, 12.0f);
    ExpectSameRotation(q * Quaternion::Inverse(q), Quaternion::identity);
    ExpectSameRotation(Quaternion::Inverse(q) * q, Quaternion::identity);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, Quaternion::AngleAxis(30.0f, {0, 1, 1})), 30.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(q, q), 0.0f, 1e-3f);

    // For opposite vectors the cross product is zero and many axes would do, so the loop checks
    // only where the first vector lands. The last pair covers equal vectors, where no turn is
    // needed.
    const Vector3 pairs[][2] = {{Vector3::forward, Vector3::right},
                                {{1, 2, 3}, {-2, 0.5f, 1}},
                                {Vector3::up, Vector3::down},
                                {Vector3::forward, Vector3::back},
                                {{1, 0, 0}, {1, 0, 0}}};
    for (const auto& p : pairs) {
        ExpectNear(Quaternion::FromToRotation(p[0], p[1]) * p[0].Normalized(), p[1].Normalized());
    }
    ExpectSameRotation(Quaternion::FromToRotation(Vector3::forward, Vector3::right),
                       Quaternion::AngleAxis(90.0f, Vector3::up));

    const Quaternion target = Quaternion::AngleAxis(90.0f, Vector3::up);
    const Quaternion step = Quaternion::RotateTowards(Quaternion::identity, target, 30.0f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, step), 30.0f, 1e-3f);
    // A step larger than the remaining 90 degrees must return the target itself, hence exact
    // equality.
    EXPECT_EQ(Quaternion::RotateTowards(Quaternion::identity, target, 500.0f), target);
}

TEST(MathQuaternion, AngleAxisReadsBack) {
    float degrees = 0.0f;
    Vector3 axis;
    // The axis has length 5 and reads back with length 1, as (0, 0.6, 0.8).
    Quaternion::AngleAxis(75.0f, Vector3{0, 3, 4}).ToAngleAxis(degrees, axis);
    EXPECT_NEAR(degrees, 75.0f, 1e-3f);
    ExpectNear(axis, Vector3{0.0f, 0.6f, 0.8f});
    // With no turn the axis carries no meaning, so only the angle is checked. degrees still holds
    // about 75 from the call above, so reading 0 shows that it was written.
    Quaternion::identity.ToAngleAxis(degrees, axis);
    EXPECT_EQ(degrees, 0.0f);
}

}  // namespace
}  // namespace smk
