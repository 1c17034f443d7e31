/*
 * Walks the UI once and turns each visited graphic into a self-contained draw item, in the order
 * visited.
 */
#include "engine/ui/UiDrawList.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiTraversal.h"

namespace smk {

std::vector<UiDrawItem> BuildUiDrawList(Engine& engine) {
    std::vector<UiDrawItem> items;
    UiTraversal::Walk(engine, [&](Graphic& g, const UiNode& node) {
        UiDrawItem item;
        // The graphic fills in its own part first; the placement, clip and colour set below then
        // overwrite those fields.
        g.FillDrawItem(item);
        item.object = node.object;
        item.canvasSortingOrder = node.canvas ? node.canvas->sortingOrder : 0;
        item.rect = node.layout.ScreenRect();
        item.pivot = node.layout.pivotScreen;
        item.rotation = node.layout.RotationDegrees();
        item.clipped = node.clipped;
        item.clip = node.clip;
        Color c = g.color * g.tint;
        // With an untinted alpha of 0.8 under a group alpha of 0.5, the item gets 0.4.
        c.a *= node.alpha;
        item.color = c;
        items.push_back(std::move(item));
    });
    return items;
}

}  // namespace smk
