#include "stunts/RaceCourse.h"

#include <algorithm>
#include <cmath>

namespace smk {

namespace {
Vector3 Flat(const Vector3& v) { return {v.x, 0.0f, v.z}; }
float FlatDistance(const Vector3& a, const Vector3& b) { return Flat(a - b).Magnitude(); }

// Distance on the ground plane from `p` to the segment a..b.
float ToSegment(const Vector3& p, const Vector3& a, const Vector3& b) {
    const Vector3 ab = Flat(b - a);
    const float len2 = ab.SqrMagnitude();
    if (len2 <= 1e-6f) return FlatDistance(p, a);
    const float t = std::clamp(Vector3::Dot(Flat(p - a), ab) / len2, 0.0f, 1.0f);
    return FlatDistance(p, a + ab * t);
}
}  // namespace

RaceCourse::RaceCourse(std::vector<Vector3> points, bool closed, int laps)
    : points_(std::move(points)), closed_(closed), laps_(std::max(1, laps)) {
    along_.assign(points_.size(), 0.0f);
    for (size_t i = 1; i < points_.size(); ++i) along_[i] = along_[i - 1] + FlatDistance(points_[i], points_[i - 1]);
    lapLength_ = along_.empty() ? 0.0f : along_.back();
    if (closed_ && points_.size() > 1) lapLength_ += FlatDistance(points_.front(), points_.back());
}

int RaceCourse::Next(int i) const {
    if (i + 1 < count()) return i + 1;
    return closed_ && count() > 0 ? 0 : -1;
}

int RaceCourse::Previous(int i) const {
    if (i > 0) return i - 1;
    return closed_ && count() > 0 ? count() - 1 : -1;
}

RaceProgress::RaceProgress(const RaceCourse& course, float passRadius) : course_(&course), passRadius_(passRadius) {}

bool RaceProgress::Passed(const Vector3& position, int i) const {
    const RaceCourse& c = *course_;
    const Vector3 point = c.At(i);
    const float distance = FlatDistance(position, point);
    // The start and finish line counts where it is crossed, not a car's length before it.
    if (distance < passRadius_ && i != 0) return true;
    if (distance > passRadius_ * kPassReach) return false;
    // Past the line that halves the corner at the point (across the road on a straight).
    Vector3 across;
    const int before = c.Previous(i), after = c.Next(i);
    if (before >= 0) across = across + Flat(point - c.At(before)).Normalized();
    if (after >= 0) across = across + Flat(c.At(after) - point).Normalized();
    return across.SqrMagnitude() > 1e-6f && Vector3::Dot(Flat(position - point), across) > 0.0f;
}

void RaceProgress::Pass(int i) {
    const RaceCourse& c = *course_;
    last_ = i;
    if (i == 0) {
        if (started_ && c.closed()) ++lapsDone_;
        started_ = true;
        if (c.closed() && lapsDone_ >= c.laps()) finished_ = true;
    }
    const int next = c.Next(i);
    if (next < 0) {
        finished_ = true;  // the last point of an open course is its finish
        return;
    }
    next_ = next;
}

bool RaceProgress::Update(const Vector3& position) {
    if (!course_ || course_->count() == 0 || finished_) return false;
    bool passed = false;
    // A fast car may pass two close points in one step; never more than the whole course.
    for (int guard = 0; guard < course_->count() && !finished_ && Passed(position, next_); ++guard) {
        Pass(next_);
        passed = true;
    }
    return passed;
}

float RaceProgress::Distance(const Vector3& position) const {
    if (!course_ || course_->count() == 0) return 0.0f;
    const RaceCourse& c = *course_;
    if (finished_) return c.RaceLength();
    if (!started_) return -FlatDistance(position, c.At(0));
    const Vector3 from = c.At(last_), to = c.At(next_);
    const Vector3 leg = Flat(to - from);
    const float length = leg.Magnitude();
    float on = 0.0f;
    if (length > 1e-4f) on = std::clamp(Vector3::Dot(Flat(position - from), leg) / length, 0.0f, length);
    return c.LapLength() * static_cast<float>(lapsDone_) + c.Along(last_) + on;
}

float RaceProgress::OffCourse(const Vector3& position) const {
    if (!course_ || course_->count() == 0) return 0.0f;
    const RaceCourse& c = *course_;
    if (finished_) return 0.0f;
    if (started_) return ToSegment(position, c.At(last_), c.At(next_));
    // Before the start line: off the line that leads to it, along which the grid stands.
    const Vector3 start = c.At(0);
    const int before = c.Previous(0), after = c.Next(0);
    Vector3 heading;
    if (before >= 0) heading = Flat(start - c.At(before));
    else if (after >= 0) heading = Flat(c.At(after) - start);
    if (heading.SqrMagnitude() <= 1e-6f) return FlatDistance(position, start);
    heading = heading.Normalized();
    const Vector3 back = Flat(position - start);
    const float behind = std::max(0.0f, -Vector3::Dot(back, heading));
    return Flat(back + heading * behind).Magnitude();
}

}  // namespace smk
