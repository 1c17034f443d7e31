#include "vehicle/SnapshotInterpolator.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Quaternion.h"

namespace smk {

namespace {
constexpr float kRadiansToDegrees = 57.29577951308232f;
constexpr float kStillAngularSpeed = 1e-6f;

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

// A point on the path that leaves p0 with velocity v0 and reaches p1 with velocity v1 after
// `span` seconds: a car's path bends with its speed, so a straight line would cut the corners.
Vector3 Hermite(const Vector3& p0, const Vector3& v0, const Vector3& p1, const Vector3& v1, float span, float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    const float h00 = 2 * t3 - 3 * t2 + 1;
    const float h10 = t3 - 2 * t2 + t;
    const float h01 = -2 * t3 + 3 * t2;
    const float h11 = t3 - t2;
    return p0 * h00 + v0 * (h10 * span) + p1 * h01 + v1 * (h11 * span);
}
}  // namespace

void SnapshotInterpolator::Push(uint32_t sequence, double sentAt, const CarState& state, double localSeconds) {
    if (!snapshots_.empty() && sequence <= snapshots_.back().sequence) return;
    snapshots_.push_back({sequence, sentAt, localSeconds - sentAt, state});
    while (snapshots_.size() > settings_.capacity) snapshots_.pop_front();
}

double SnapshotInterpolator::ClockOffset() const {
    // The fastest recent trip is the best guess of the clock difference; slower trips only add jitter.
    double best = snapshots_.front().offset;
    for (const auto& s : snapshots_) best = std::min(best, s.offset);
    return best;
}

CarState SnapshotInterpolator::Between(const Snapshot& a, const Snapshot& b, double t) {
    const double span = b.sentAt - a.sentAt;
    const float u = span > 0.0 ? static_cast<float>((t - a.sentAt) / span) : 1.f;
    const CarState& p = a.state;
    const CarState& q = b.state;
    CarState s = u < 0.5f ? p : q;  // inputs that are on or off, and the lights, switch halfway
    s.position = Hermite(p.position, p.velocity, q.position, q.velocity, static_cast<float>(span), u);
    s.rotation = Quaternion::Slerp(p.rotation, q.rotation, u);
    s.velocity = Vector3::LerpUnclamped(p.velocity, q.velocity, u);
    s.angularVelocity = Vector3::LerpUnclamped(p.angularVelocity, q.angularVelocity, u);
    s.inputs.throttle = Lerp(p.inputs.throttle, q.inputs.throttle, u);
    s.inputs.brake = Lerp(p.inputs.brake, q.inputs.brake, u);
    s.inputs.steer = Lerp(p.inputs.steer, q.inputs.steer, u);
    s.inputs.handbrake = Lerp(p.inputs.handbrake, q.inputs.handbrake, u);
    return s;
}

CarState SnapshotInterpolator::Ahead(const Snapshot& snap, double seconds) {
    CarState s = snap.state;
    const float dt = static_cast<float>(seconds);
    s.position = s.position + s.velocity * dt;
    const float speed = s.angularVelocity.Magnitude();
    if (speed > kStillAngularSpeed) {
        const Quaternion turn = Quaternion::AngleAxis(speed * dt * kRadiansToDegrees, s.angularVelocity);
        s.rotation = (turn * s.rotation).Normalized();
    }
    return s;
}

std::optional<SnapshotInterpolator::Sample> SnapshotInterpolator::SampleAt(double localSeconds) const {
    if (snapshots_.empty()) return std::nullopt;
    // The moment to show, on the owner's clock.
    const double t = localSeconds - ClockOffset() - settings_.delaySeconds;
    const Snapshot& oldest = snapshots_.front();
    const Snapshot& newest = snapshots_.back();
    if (t <= oldest.sentAt) return Sample{oldest.state, Mode::Holding};
    if (t >= newest.sentAt) {
        const double ahead = t - newest.sentAt;
        if (ahead > settings_.maxExtrapolationSeconds)
            return Sample{Ahead(newest, settings_.maxExtrapolationSeconds), Mode::Holding};
        return Sample{Ahead(newest, ahead), Mode::Extrapolating};
    }
    auto later = std::upper_bound(snapshots_.begin(), snapshots_.end(), t,
                                  [](double time, const Snapshot& s) { return time < s.sentAt; });
    return Sample{Between(*(later - 1), *later, t), Mode::Interpolating};
}

}  // namespace smk
