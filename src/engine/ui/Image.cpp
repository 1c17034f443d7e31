/*
 * Holds the fill amount within 0 to 1, so 1.3 is stored as 1, and copies the image's settings into
 * the item to be drawn.
 */
#include "engine/ui/Image.h"

#include "engine/math/Mathf.h"

namespace smk {

void Image::SetFillAmount(float amount) { fillAmount_ = Mathf::Clamp01(amount); }

void Image::FillDrawItem(UiDrawItem& item) const {
    item.kind = UiDrawKind::Image;
    item.texture = sprite;
    item.imageType = type;
    item.fillMethod = fillMethod;
    item.fillOrigin = fillOrigin;
    item.fillAmount = fillAmount_;
    item.fillClockwise = fillClockwise;
    item.preserveAspect = preserveAspect;
}

}  // namespace smk
