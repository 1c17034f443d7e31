#pragma once
// The UI as the renderer sees it: every enabled graphic of every active canvas, in draw order
// (canvases by sortingOrder, then tree order), with screen rects, colours with the canvas groups'
// alpha applied, textures, fills and texts. Rebuilt on each call.
#include <vector>

#include "engine/ui/UiDrawItem.h"

namespace smk {

class Engine;

std::vector<UiDrawItem> BuildUiDrawList(Engine& engine);

}  // namespace smk
