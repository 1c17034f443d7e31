// Another player's car drawn from its snapshots: between two of them a small delay behind, ahead
// along its velocity for a short while when they stop, then still.
#include <gtest/gtest.h>

#include "vehicle/SnapshotInterpolator.h"

namespace smk {
namespace {

constexpr double kSend = 0.05;    // twenty snapshots a second
constexpr double kTrip = 1.0;     // the receiver's clock runs this far ahead of the owner's, trip included
constexpr float kTolerance = 1e-4f;

// Only position, velocity and speed along x matter to these tests, so the other fields keep their
// CarState defaults.
CarState Moving(float x, float speed) {
    CarState s;
    s.position = {x, 0.f, 0.f};
    s.velocity = {speed, 0.f, 0.f};
    return s;
}

using Mode = SnapshotInterpolator::Mode;

TEST(SnapshotInterpolator, NothingToShowBeforeTheFirstSnapshot) {
    SnapshotInterpolator interp;
    // An empty buffer gives an empty result, not a default state, so a caller must test the result
    // before reading it.
    EXPECT_FALSE(interp.SampleAt(3.0));
}

TEST(SnapshotInterpolator, DrawsBetweenTheTwoSnapshotsAroundTheDelayedMoment) {
    SnapshotInterpolator interp;
    constexpr float kSpeed = 10.f;
    // Sent at 0, 0.05, 0.10 and 0.15 s on the owner's clock, at x = 0, 0.5, 1.0 and 1.5. Sequence
    // numbers start at 1.
    for (uint32_t i = 0; i < 4; ++i) {
        const double sent = i * kSend;
        interp.Push(i + 1, sent, Moving(kSpeed * static_cast<float>(sent), kSpeed), sent + kTrip);
    }
    struct Case {
        double ownerTime;  // the moment on the owner's clock that should be drawn
        float x;
    };
    // 0.025 lies halfway between the first two snapshots, 0.1 falls exactly on the third, and
    // 0.149 is just short of the newest, so all four still count as interpolating.
    for (const Case c : {Case{0.025, 0.25f}, Case{0.06, 0.6f}, Case{0.1, 1.0f}, Case{0.149, 1.49f}}) {
        // SampleAt takes the receiver's time. Adding the trip converts the owner's moment to that
        // clock, and adding the delay cancels the lag the interpolator draws with.
        auto s = interp.SampleAt(c.ownerTime + kTrip + SnapshotInterpolator::Settings{}.delaySeconds);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->mode, Mode::Interpolating) << c.ownerTime;
        EXPECT_NEAR(s->state.position.x, c.x, kTolerance) << c.ownerTime;
    }
}

TEST(SnapshotInterpolator, FollowsTheCurveTheVelocitiesDescribe) {
    // A quarter turn: leaving along +x, arriving along +z. The midpoint lies outside the chord.
    SnapshotInterpolator interp;
    CarState a;
    a.velocity = {10.f, 0.f, 0.f};
    CarState b;
    b.position = {0.5f, 0.f, 0.5f};
    b.velocity = {0.f, 0.f, 10.f};
    b.rotation = Quaternion::Euler(0.f, 90.f, 0.f);
    interp.Push(1, 0.0, a, kTrip);
    interp.Push(2, kSend, b, kSend + kTrip);
    auto s = interp.SampleAt(kSend / 2 + kTrip + SnapshotInterpolator::Settings{}.delaySeconds);
    ASSERT_TRUE(s);
    // The chord's midpoint is 0.25 on both axes. A cubic Hermite curve with these end velocities
    // passes x = 0.25 + 0.05 / 8 * 10 = 0.3125 and z = 0.1875; a straight blend of positions would
    // fail both checks.
    EXPECT_GT(s->state.position.x, 0.25f);
    EXPECT_LT(s->state.position.z, 0.25f);
    EXPECT_NEAR(s->state.rotation.eulerAngles().y, 45.f, 0.01f);
}

TEST(SnapshotInterpolator, CarriesOnBrieflyWhenSnapshotsStopThenHolds) {
    SnapshotInterpolator::Settings settings;
    SnapshotInterpolator interp(settings);
    CarState s = Moving(0.f, 20.f);
    s.angularVelocity = {0.f, 1.5707964f, 0.f};  // a quarter turn per second
    interp.Push(1, 0.0, s, kTrip);
    // The moment on the receiver's clock at which the snapshot sent at 0 is drawn exactly. Later
    // samples have no newer snapshot to blend toward.
    const double newestShownAt = kTrip + settings.delaySeconds;

    auto ahead = interp.SampleAt(newestShownAt + 0.1);
    ASSERT_TRUE(ahead);
    EXPECT_EQ(ahead->mode, Mode::Extrapolating);
    // 20 units a second for 0.1 s gives 2, and 90 degrees a second for 0.1 s gives 9.
    EXPECT_NEAR(ahead->state.position.x, 2.f, kTolerance);
    EXPECT_NEAR(ahead->state.rotation.eulerAngles().y, 9.f, 0.01f);

    auto held = interp.SampleAt(newestShownAt + 5.0);
    ASSERT_TRUE(held);
    EXPECT_EQ(held->mode, Mode::Holding);
    // The car stays where the extrapolation limit left it. It neither runs on for the full five
    // seconds nor jumps back to the last snapshot.
    EXPECT_NEAR(held->state.position.x, 20.f * static_cast<float>(settings.maxExtrapolationSeconds), kTolerance);
}

TEST(SnapshotInterpolator, ASlowTripDoesNotShiftTheTimeline) {
    SnapshotInterpolator interp;
    // Extra trip time for each snapshot. They arrive at 1.0, 1.08, 1.11, 1.19 and 1.2, still in
    // the order they were sent.
    const double jitter[] = {0.0, 0.03, 0.01, 0.04, 0.0};
    for (uint32_t i = 0; i < 5; ++i) {
        const double sent = i * kSend;
        interp.Push(i + 1, sent, Moving(static_cast<float>(sent), 1.f), sent + kTrip + jitter[i]);
    }
    auto s = interp.SampleAt(0.1 + kTrip + SnapshotInterpolator::Settings{}.delaySeconds);
    ASSERT_TRUE(s);
    // The clock offset has to follow the quickest trips. Averaging the five would move the
    // timeline by 0.016 s, which at speed 1 is an error of 0.016, far beyond the tolerance.
    EXPECT_NEAR(s->state.position.x, 0.1f, kTolerance);
}

TEST(SnapshotInterpolator, LateAndRepeatedSnapshotsAreIgnored) {
    SnapshotInterpolator interp;
    interp.Push(5, 0.25, Moving(5.f, 0.f), 0.25 + kTrip);
    // Number 4 arrives after number 5 and is dropped as late. The second number 5 carries x = 99,
    // so overwriting the stored one would show up in the position check.
    interp.Push(4, 0.20, Moving(4.f, 0.f), 0.26 + kTrip);
    interp.Push(5, 0.25, Moving(99.f, 0.f), 0.27 + kTrip);
    EXPECT_EQ(interp.size(), 1u);
    auto s = interp.SampleAt(0.0);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->mode, Mode::Holding) << "before the oldest snapshot the car waits at it";
    EXPECT_EQ(s->state.position.x, 5.f);
}

TEST(SnapshotInterpolator, SwitchesLightsAndButtonsHalfway) {
    SnapshotInterpolator interp;
    CarState off;
    CarState on;
    on.lights.headlights = true;
    on.inputs.nitro = true;
    on.inputs.steer = 1.f;
    interp.Push(1, 0.0, off, kTrip);
    interp.Push(2, kSend, on, kSend + kTrip);
    const double base = kTrip + SnapshotInterpolator::Settings{}.delaySeconds;
    // A quarter and three quarters of the way from off to on. Switches can't be blended, so they
    // flip between these two samples, while the steering moves evenly and reads 0.25 at the first.
    auto early = interp.SampleAt(base + kSend * 0.25);
    auto late = interp.SampleAt(base + kSend * 0.75);
    ASSERT_TRUE(early && late);
    EXPECT_FALSE(early->state.lights.headlights);
    EXPECT_TRUE(late->state.lights.headlights);
    EXPECT_TRUE(late->state.inputs.nitro);
    EXPECT_NEAR(early->state.inputs.steer, 0.25f, kTolerance);
}

TEST(SnapshotInterpolator, KeepsOnlyTheNewestSnapshots) {
    SnapshotInterpolator::Settings settings;
    settings.capacity = 4;
    SnapshotInterpolator interp(settings);
    // Ten snapshots into room for four leave numbers 7 to 10. Sampling long before them shows the
    // oldest one kept, which is at x = 7.
    for (uint32_t i = 1; i <= 10; ++i) interp.Push(i, i * kSend, Moving(static_cast<float>(i), 0.f), i * kSend + kTrip);
    EXPECT_EQ(interp.size(), 4u);
    auto s = interp.SampleAt(0.0);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->state.position.x, 7.f);
}

}  // namespace
}  // namespace smk
