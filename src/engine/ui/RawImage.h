#pragma once
// A texture drawn straight over the rect, with the part of it to show: camera pictures, previews.
#include <memory>

#include "engine/math/Rect.h"
#include "engine/resources/Texture.h"
#include "engine/ui/Graphic.h"

namespace smk {

class RawImage : public Graphic {
public:
    std::shared_ptr<Texture> texture;
    Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};

    void FillDrawItem(UiDrawItem& item) const override;
};

}  // namespace smk
