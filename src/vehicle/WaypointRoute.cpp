/*
 * Walks a list of way points by index and measures the route for its drivers. Next and Previous
 * settle how the ends behave, and CornerRadius builds on them, so open and closed routes need no
 * separate handling there.
 */
#include "vehicle/WaypointRoute.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace smk {

namespace {
Vector3 Flat(const Vector3& v) { return {v.x, 0.0f, v.z}; }
}  // namespace

void WaypointRoute::CollectChildren() {
    waypoints.clear();
    for (const auto& child : gameObject().children()) waypoints.push_back(child->transform().position());
}

int WaypointRoute::Next(int i) const {
    if (waypoints.empty()) return -1;
    // On a closed route of four points, 3 leads to 0; on an open one it gives -1.
    if (i + 1 < count()) return i + 1;
    return closed ? 0 : -1;
}

int WaypointRoute::Previous(int i) const {
    if (waypoints.empty()) return -1;
    if (i > 0) return i - 1;
    return closed ? count() - 1 : -1;
}

int WaypointRoute::Nearest(const Vector3& position) const {
    int best = -1;
    float bestDistance = 0.0f;
    for (int i = 0; i < count(); ++i) {
        const float d = (waypoints[static_cast<size_t>(i)] - position).SqrMagnitude();
        // Compares squared distances, height included. On a tie the lower index stays.
        if (best < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

float WaypointRoute::CornerRadius(int i) const {
    const int before = Previous(i);
    const int after = Next(i);
    if (count() < 3 || before < 0 || after < 0) return kStraightRadius;
    const Vector3 in = Flat(At(i) - At(before));
    const Vector3 out = Flat(At(after) - At(i));
    const float inLength = in.Magnitude();
    const float outLength = out.Magnitude();
    // Points that coincide, or lie straight above each other, leave a leg with no direction on the
    // ground plane.
    if (inLength <= 0.0f || outLength <= 0.0f) return kStraightRadius;
    // Rounding can push the cosine just past 1, where acos would give NaN.
    const float cosTurn = std::clamp(Vector3::Dot(in, out) / (inLength * outLength), -1.0f, 1.0f);
    const float halfTurn = 0.5f * std::acos(cosTurn);
    const float t = std::tan(halfTurn);
    if (t < 1e-4f) return kStraightRadius;
    // An arc tangent to both legs at half the shorter leg from the corner.
    return 0.5f * std::min(inLength, outLength) / t;
}

}  // namespace smk
