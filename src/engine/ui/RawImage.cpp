/*
 * Copies the texture and the part of it to show into a draw item.
 */
#include "engine/ui/RawImage.h"

namespace smk {

void RawImage::FillDrawItem(UiDrawItem& item) const {
    item.kind = UiDrawKind::RawImage;
    item.texture = texture;
    item.uvRect = uvRect;
}

}  // namespace smk
