#pragma once
// Lays the active children out in a row from the left: each keeps its width, spans the height
// inside the padding, and the group can grow to fit them, which is what a sideways scroll view's
// content needs (give that content a pivot at its left edge).
#include "engine/core/Component.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace smk {

class HorizontalLayoutGroup : public Component {
public:
    RectOffset padding;
    float spacing = 0.0f;
    bool controlChildHeight = true;
    bool fitWidthToChildren = true;

    // Places the children now; also runs every frame after the updates.
    void Rebuild();
    void LateUpdate() override;
};

}  // namespace smk
