#pragma once
// A label. With bestFit the renderer shrinks the font (between the two sizes) until the text fits.
#include <string>

#include "engine/ui/Graphic.h"

namespace smk {

class Text : public Graphic {
public:
    static constexpr int kDefaultFontSize = 14;
    static constexpr int kDefaultBestFitMinSize = 10;
    static constexpr int kDefaultBestFitMaxSize = 40;

    Text() { raycastTarget = false; }  // labels let touches through to their button

    std::string text;
    int fontSize = kDefaultFontSize;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bestFit = false;
    int bestFitMinSize = kDefaultBestFitMinSize;
    int bestFitMaxSize = kDefaultBestFitMaxSize;

    void FillDrawItem(UiDrawItem& item) const override;
};

}  // namespace smk
