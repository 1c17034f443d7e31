#include "vehicle/WaypointRoute.h"

#include "engine/core/GameObject.h"

namespace smk {

void WaypointRoute::CollectChildren() {
    waypoints.clear();
    for (const auto& child : gameObject().children()) waypoints.push_back(child->transform().position());
}

int WaypointRoute::Next(int i) const {
    if (waypoints.empty()) return -1;
    if (i + 1 < count()) return i + 1;
    return closed ? 0 : -1;
}

int WaypointRoute::Nearest(const Vector3& position) const {
    int best = -1;
    float bestDistance = 0.0f;
    for (int i = 0; i < count(); ++i) {
        const float d = (waypoints[static_cast<size_t>(i)] - position).SqrMagnitude();
        if (best < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

}  // namespace smk
