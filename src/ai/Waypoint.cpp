/*
 * Gives a waypoint its number, lane, object name, tag and layer, then strips its sphere collider;
 * index 3 yields the name "Waypoint-3".
 */
#include "ai/Waypoint.h"

#include "ai/Segment.h"
#include "engine/core/Engine.h"
#include "engine/physics/SphereCollider.h"

namespace smk {

void Waypoint::Refresh(int newId, Segment* newSegment) {
    id = newId;
    segment = newSegment;
    gameObject().SetName(kNamePrefix + std::to_string(newId));
    gameObject().SetTag(kTag);
    gameObject().SetLayer(kDefaultLayer);
    RemoveCollider();
}

void Waypoint::RemoveCollider() {
    if (auto* sphere = GetComponent<SphereCollider>()) engine().DestroyImmediate(sphere);
}

}  // namespace smk
