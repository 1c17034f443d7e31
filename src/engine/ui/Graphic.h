#pragma once
// Base of everything the UI draws. A graphic with raycastTarget catches touches over its rect,
// which also keeps them from reaching what lies beneath it.
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/ui/UiDrawItem.h"

namespace smk {

class Graphic : public Component {
public:
    Color color = Color::white;
    bool raycastTarget = true;
    // Multiplied in at draw time by the selectable this graphic shows (normal, highlighted, pressed,
    // disabled). Kept apart from `color` so game code that sets or reads a colour is not disturbed.
    Color tint = Color::white;

    // Writes this graphic's kind and its own fields into the item (rect, colour and clip are the
    // walker's).
    virtual void FillDrawItem(UiDrawItem& item) const = 0;
};

}  // namespace smk
