/*
 * Lays the children out in one pass, with a running y that grows downwards from the top edge;
 * spacing goes only between placed children, so dead or inactive ones leave no gap.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace smk {

void VerticalLayoutGroup::Rebuild() {
    RectTransform& own = RectTransform::Of(gameObject());
    const Vector2 size = own.rect().size();
    float y = padding.top;
    int placed = 0;
    for (auto& child : gameObject().children()) {
        if (!child->IsAlive() || !child->activeSelf()) continue;
        RectTransform& rt = RectTransform::Of(*child);
        // Taken before the anchors collapse to the top, or the stretched share would be lost:
        // anchors 0 to 0.5 in a 200 high group with sizeDelta 10 give 110.
        const float h = (rt.anchorMax.y - rt.anchorMin.y) * size.y + rt.sizeDelta.y;
        rt.anchorMin.y = 1.0f;
        rt.anchorMax.y = 1.0f;
        rt.sizeDelta.y = h;
        if (controlChildWidth) {
            const float insets = padding.left + padding.right;
            rt.anchorMin.x = 0.0f;
            rt.anchorMax.x = 1.0f;
            rt.sizeDelta.x = -insets;
            rt.anchoredPosition.x = padding.left - rt.pivot.x * insets;
        }
        if (placed > 0) y += spacing;
        rt.anchoredPosition.y = -y - (1.0f - rt.pivot.y) * h;
        y += h;
        ++placed;
    }
    y += padding.bottom;
    // Adds the difference, because sizeDelta leaves out whatever height the anchors span.
    if (fitHeightToChildren) own.sizeDelta.y += y - size.y;
}

void VerticalLayoutGroup::LateUpdate() { Rebuild(); }

}  // namespace smk
