/*
 * Lines up the active children from left to right by rewriting their anchors, sizes and positions,
 * once per LateUpdate or whenever Rebuild is called.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace smk {

void HorizontalLayoutGroup::Rebuild() {
    RectTransform& own = RectTransform::Of(gameObject());
    const Vector2 size = own.rect().size();
    float x = padding.left;
    int placed = 0;
    for (auto& child : gameObject().children()) {
        if (!child->IsAlive() || !child->activeSelf()) continue;
        RectTransform& rt = RectTransform::Of(*child);
        // The width is worked out before the anchors collapse to the left edge: anchors 0 to 0.5
        // in a 400 wide group with sizeDelta -20 give 180. The next pass finds 180 again.
        const float w = (rt.anchorMax.x - rt.anchorMin.x) * size.x + rt.sizeDelta.x;
        rt.anchorMin.x = 0.0f;
        rt.anchorMax.x = 0.0f;
        rt.sizeDelta.x = w;
        if (controlChildHeight) {
            const float insets = padding.top + padding.bottom;
            rt.anchorMin.y = 0.0f;
            rt.anchorMax.y = 1.0f;
            rt.sizeDelta.y = -insets;
            // With top 10, bottom 20 and pivot 0.5, this is 20 - 15 = 5, which leaves exactly 20
            // below the child and 10 above.
            rt.anchoredPosition.y = padding.bottom - rt.pivot.y * insets;
        }
        if (placed > 0) x += spacing;
        rt.anchoredPosition.x = x + rt.pivot.x * w;
        x += w;
        ++placed;
    }
    x += padding.right;
    // Adds the difference, so it also holds when the group's own anchors are stretched.
    if (fitWidthToChildren) own.sizeDelta.x += x - size.x;
}

void HorizontalLayoutGroup::LateUpdate() { Rebuild(); }

}  // namespace smk
