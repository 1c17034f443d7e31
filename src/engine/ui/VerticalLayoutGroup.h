#pragma once
// Stacks the active children from the top down (chat lines, leaderboard rows, car tiles): each
// keeps its height, spans the width inside the padding, and the group can grow to fit them, which
// is what a scroll view's content needs (give that content a pivot at its top).
#include "engine/core/Component.h"

namespace smk {

struct RectOffset {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
};

class VerticalLayoutGroup : public Component {
public:
    RectOffset padding;
    float spacing = 0.0f;
    bool controlChildWidth = true;
    bool fitHeightToChildren = true;

    // Places the children now; also runs every frame after the updates.
    void Rebuild();
    void LateUpdate() override;
};

}  // namespace smk
