#pragma once
// What a pointer handler is told about one touch or the mouse: where it is, how far it moved since
// the last event, where it went down and which objects it is pressing and dragging.
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace smk {

class GameObject;

struct PointerEventData {
    // Touches are numbered from 0; the mouse is EventSystem::kMousePointerId.
    int pointerId = 0;
    // Screen pixels, origin bottom-left, y up.
    Vector2 position;
    Vector2 delta;          // movement since the previous event of this pointer
    Vector2 pressPosition;  // where the pointer went down
    Vector2 scrollDelta;    // wheel notches, y positive away from the player
    bool dragging = false;
    // A click needs the release over the object the press began on and no drag taken by another.
    bool eligibleForClick = false;
    // A drag handler may clear this in OnInitializePotentialDrag to start dragging on the first move.
    bool useDragThreshold = true;

    Ref<GameObject> pointerEnter;    // deepest object under the pointer
    Ref<GameObject> pointerPress;    // object that took the press (down or click handler)
    Ref<GameObject> pointerDrag;     // object that takes the drag
    Ref<GameObject> pressRaycast;    // object the press landed on
    Ref<GameObject> currentRaycast;  // object under the pointer now
};

}  // namespace smk
