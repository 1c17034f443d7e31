// The race's rules as plain code: the start line, the points passed in order, laps, the finish,
// the distance along the course, a shortcut that gains nothing, how far a car is off its leg.
#include <gtest/gtest.h>

#include <vector>

#include "stunts/RaceCourse.h"

namespace smk {
namespace {

// A square of 100 m sides, driven from (0, 0) along +x, then +z, then -x, then -z.
RaceCourse Square(int laps) {
    return RaceCourse({{0, 0, 0}, {100, 0, 0}, {100, 0, 100}, {0, 0, 100}}, true, laps);
}

// Drives a progress along straight legs through the points, in small steps.
void DriveThrough(RaceProgress& p, const std::vector<Vector3>& path) {
    for (size_t i = 1; i < path.size(); ++i) {
        for (int k = 1; k <= 50; ++k) {
            const float t = k / 50.0f;
            p.Update(path[i - 1] + (path[i] - path[i - 1]) * t);
        }
    }
}

TEST(RaceCourse, LengthsAlongAClosedAndAnOpenCourse) {
    const RaceCourse closed = Square(2);
    EXPECT_FLOAT_EQ(closed.LapLength(), 400.0f);
    EXPECT_FLOAT_EQ(closed.RaceLength(), 800.0f);
    EXPECT_FLOAT_EQ(closed.Along(2), 200.0f);
    EXPECT_EQ(closed.Next(3), 0);
    const RaceCourse open({{0, 0, 0}, {0, 0, 30}, {40, 0, 30}}, false, 3);
    EXPECT_FLOAT_EQ(open.RaceLength(), 70.0f) << "an open course has no laps";
    EXPECT_EQ(open.Next(2), -1);
    EXPECT_EQ(open.Previous(0), -1);
}

// The grid stands on the last leg before the start line (down from (0, 100) to (0, 0)).
TEST(RaceCourse, ACarOnTheGridIsBehindTheStartLineUntilItCrossesIt) {
    const RaceCourse c = Square(1);
    RaceProgress p(c);
    p.Update({0, 0, 40});
    EXPECT_FALSE(p.started());
    EXPECT_FLOAT_EQ(p.Distance({0, 0, 40}), -40.0f);
    EXPECT_EQ(p.lastPoint(), -1);
    EXPECT_FLOAT_EQ(p.OffCourse({0, 0, 40}), 0.0f) << "the grid stands on the way to the line";
    EXPECT_FLOAT_EQ(p.OffCourse({-30, 0, 40}), 30.0f) << "beside the grid";
    DriveThrough(p, {{0, 0, 40}, {30, 0, 0}});
    EXPECT_TRUE(p.started());
    EXPECT_EQ(p.nextPoint(), 1);
    EXPECT_NEAR(p.Distance({30, 0, 0}), 30.0f, 1e-3f);
}

TEST(RaceCourse, LapsAreCountedAtTheStartLineAndTheLastOneFinishes) {
    const RaceCourse c = Square(2);
    RaceProgress p(c);
    const std::vector<Vector3> lap = {{-20, 0, 0}, {100, 0, 0}, {100, 0, 100}, {0, 0, 100}, {0, 0, 5}};
    DriveThrough(p, lap);
    EXPECT_EQ(p.lapsDone(), 0) << "5 m short of the line";
    EXPECT_NEAR(p.Distance({0, 0, 5}), 395.0f, 1e-3f);
    DriveThrough(p, {{0, 0, 5}, {50, 0, 0}});
    EXPECT_EQ(p.lapsDone(), 1);
    EXPECT_FALSE(p.finished());
    EXPECT_NEAR(p.Distance({50, 0, 0}), 450.0f, 1e-3f);
    DriveThrough(p, {{50, 0, 0}, {100, 0, 0}, {100, 0, 100}, {0, 0, 100}, {0, 0, -5}});
    EXPECT_TRUE(p.finished());
    EXPECT_EQ(p.lapsDone(), 2);
    EXPECT_FLOAT_EQ(p.Distance({0, 0, -5}), 800.0f);
}

TEST(RaceCourse, TheLastPointOfAnOpenCourseIsItsFinish) {
    const RaceCourse c({{0, 0, 0}, {0, 0, 100}, {0, 0, 200}}, false, 1);
    RaceProgress p(c);
    DriveThrough(p, {{0, 0, -10}, {0, 0, 150}});
    EXPECT_FALSE(p.finished());
    DriveThrough(p, {{0, 0, 150}, {0, 0, 199}});
    EXPECT_TRUE(p.finished());
}

// Across the square's middle from the first corner to the last: the far corners were never passed.
TEST(RaceCourse, AShortcutGetsNoFartherAlongTheCourse) {
    const RaceCourse c = Square(1);
    RaceProgress p(c);
    DriveThrough(p, {{-20, 0, 0}, {100, 0, 0}, {50, 0, 50}, {0, 0, 100}, {0, 0, 0}});
    EXPECT_EQ(p.nextPoint(), 2) << "still owes the second corner";
    EXPECT_FALSE(p.finished());
    EXPECT_LE(p.Distance({0, 0, 0}), 200.0f);
    EXPECT_NEAR(p.OffCourse({0, 0, 0}), 100.0f, 1e-3f) << "a whole block off its leg";
}

// A car that swings wide round a corner, missing its radius but crossing the line that halves it.
TEST(RaceCourse, ACornerTakenWidePassesItsPoint) {
    const RaceCourse c = Square(1);
    RaceProgress p(c, 10.0f);
    DriveThrough(p, {{-20, 0, 0}, {115, 0, -12}, {112, 0, 30}});
    EXPECT_EQ(p.nextPoint(), 2);
}

}  // namespace
}  // namespace smk
