/*
 * Goes through each root canvas depth first, passing a node of layout, alpha, flags and clip down
 * from parent to child. An object's own groups and masks are applied before its graphics are
 * visited, and its children come after them. Drawing and raycasting share this order, so a later
 * visit means nearer the top.
 */
#include "engine/ui/UiTraversal.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"

namespace smk {

namespace {

Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.xMin(), b.xMin());
    const float y0 = std::max(a.yMin(), b.yMin());
    // Rects that do not meet give an empty one, not a negative size: spans 0 to 10 and 20 to 30
    // yield 20 to 20.
    const float x1 = std::max(x0, std::min(a.xMax(), b.xMax()));
    const float y1 = std::max(y0, std::min(a.yMax(), b.yMax()));
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

// Components are looked at in place (no lists built): the walk runs for every touch and frame.
void ApplyGroupsAndMasks(GameObject& obj, UiNode& node) {
    for (auto& c : obj.components()) {
        if (!c->IsAlive()) continue;
        if (auto* g = dynamic_cast<CanvasGroup*>(c.get())) {
            if (!g->enabled()) continue;
            const float a = std::clamp(g->alpha, 0.0f, 1.0f);
            // Replaces what the parents gave: under a parent alpha of 0.5, a group of 0.8 gives
            // 0.8 here and 0.4 otherwise. The clip is not reset.
            if (g->ignoreParentGroups) {
                node.alpha = a;
                node.interactable = g->interactable;
                node.blocksRaycasts = g->blocksRaycasts;
            } else {
                node.alpha *= a;
                node.interactable = node.interactable && g->interactable;
                node.blocksRaycasts = node.blocksRaycasts && g->blocksRaycasts;
            }
        } else if (dynamic_cast<RectMask*>(c.get()) && c->isActiveAndEnabled()) {
            const Rect r = node.layout.ScreenRect();
            // Nested masks can only narrow the clip; the first one sets it.
            node.clip = node.clipped ? Intersect(node.clip, r) : r;
            node.clipped = true;
        }
    }
}

// The node is taken by value, so what one branch adds never reaches its siblings.
void Visit(GameObject& obj, UiNode node, const UiTraversal::Visitor& visit) {
    node.object = &obj;
    ApplyGroupsAndMasks(obj, node);
    for (auto& c : obj.components()) {
        if (!c->IsAlive() || !c->isActiveAndEnabled()) continue;
        if (auto* g = dynamic_cast<Graphic*>(c.get())) visit(*g, node);
    }
    for (auto& child : obj.children()) {
        // Checking the child's own flag is enough, since an inactive parent is never descended
        // into.
        if (!child->IsAlive() || !child->activeSelf()) continue;
        UiNode childNode = node;
        childNode.layout = RectTransform::LayoutChild(node.layout, *child);
        Visit(*child, childNode, visit);
    }
}

}  // namespace

std::vector<Canvas*> UiTraversal::RootCanvases(Engine& engine) {
    std::vector<Canvas*> out;
    for (Canvas* c : EventSystem::Of(engine).canvases())
        if (c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

void UiTraversal::WalkCanvas(Canvas& canvas, const Visitor& visit) {
    UiNode root;
    root.canvas = &canvas;
    root.layout = canvas.RootLayout();
    Visit(canvas.gameObject(), root, visit);
}

void UiTraversal::Walk(Engine& engine, const Visitor& visit) {
    for (Canvas* c : RootCanvases(engine)) WalkCanvas(*c, visit);
}

UiRaycastHit UiTraversal::Raycast(Engine& engine, const Vector2& screenPoint) {
    UiRaycastHit hit;
    Walk(engine, [&](Graphic& g, const UiNode& node) {
        // Neither alpha nor interactable is looked at, so a faded or locked graphic still takes
        // the hit.
        if (!g.raycastTarget || !node.blocksRaycasts) return;
        if (node.clipped && !node.clip.Contains(screenPoint)) return;
        if (!node.layout.ScreenRect().Contains(screenPoint)) return;
        // Each match overwrites the one before, so the walk must run to its end to leave the
        // top-most.
        hit = {node.object, &g, node.canvas};
    });
    return hit;
}

}  // namespace smk
