#pragma once
// The rules of a race as plain code: the course (its points in driving order, closed for laps or
// open from start to finish) and each car's progress along it. A car passes the course's points in
// order; the first pass of point 0 is the start line, and on a closed course every later pass of it
// ends a lap. A car that leaves out points (a shortcut through the houses) gets no further along
// the course until it comes back to the next one, so positions follow the course, not the crow.
#include <cstddef>
#include <vector>

#include "engine/math/Vector3.h"

namespace smk {

class RaceCourse {
public:
    RaceCourse() = default;
    RaceCourse(std::vector<Vector3> points, bool closed, int laps);

    int count() const { return static_cast<int>(points_.size()); }
    bool closed() const { return closed_; }
    int laps() const { return laps_; }
    const Vector3& At(int i) const { return points_[static_cast<std::size_t>(i)]; }
    // The point after `i` (-1 after the last point of an open course).
    int Next(int i) const;
    // The point before `i` (-1 before the first point of an open course).
    int Previous(int i) const;
    // Metres from point 0 to point `i` along the course, on the ground plane.
    float Along(int i) const { return along_[static_cast<std::size_t>(i)]; }
    // One lap of a closed course; the whole length of an open one.
    float LapLength() const { return lapLength_; }
    // From the start line to the finish.
    float RaceLength() const { return closed_ ? lapLength_ * static_cast<float>(laps_) : lapLength_; }

private:
    std::vector<Vector3> points_;
    std::vector<float> along_;
    bool closed_ = true;
    int laps_ = 1;
    float lapLength_ = 0.0f;
};

class RaceProgress {
public:
    // A point counts as passed within this distance (m, on the ground plane), or once the car is
    // past the line that halves its corner while still within kPassReach of this distance of it.
    // Point 0, the start and finish line, counts only once crossed.
    static constexpr float kDefaultPassRadius = 14.0f;
    static constexpr float kPassReach = 2.5f;

    RaceProgress() = default;
    RaceProgress(const RaceCourse& course, float passRadius = kDefaultPassRadius);

    // Takes the car's position of this step; true when it passed a point.
    bool Update(const Vector3& position);

    bool started() const { return started_; }
    bool finished() const { return finished_; }
    // Laps done (0 until the first lap is ended).
    int lapsDone() const { return lapsDone_; }
    // The point the car has to pass next, and the one it passed last (-1 before the start line).
    int nextPoint() const { return next_; }
    int lastPoint() const { return started_ ? last_ : -1; }
    // Metres driven along the course from the start line: below 0 on the grid, the race's length
    // at the finish.
    float Distance(const Vector3& position) const;
    // How far (m, on the ground plane) the car is from the leg it is driving (from the last point
    // passed to the next one); before the start, from the line that leads up to the start line.
    float OffCourse(const Vector3& position) const;

private:
    bool Passed(const Vector3& position, int i) const;
    void Pass(int i);

    const RaceCourse* course_ = nullptr;
    float passRadius_ = kDefaultPassRadius;
    int next_ = 0;
    int last_ = 0;
    int lapsDone_ = 0;
    bool started_ = false;
    bool finished_ = false;
};

}  // namespace smk
