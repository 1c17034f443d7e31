/*
 * Copies the label's text, font size, alignment and best-fit settings into the draw item handed to
 * the renderer.
 */
#include "engine/ui/Text.h"

namespace smk {

void Text::FillDrawItem(UiDrawItem& item) const {
    item.kind = UiDrawKind::Text;
    item.text = text;
    item.fontSize = fontSize;
    item.alignment = alignment;
    item.bestFit = bestFit;
    item.bestFitMinSize = bestFitMinSize;
    item.bestFitMaxSize = bestFitMaxSize;
}

}  // namespace smk
